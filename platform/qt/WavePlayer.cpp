// Wave playback through QSoundEffect, and the beep.
#include "platform/qt/WavePlayer.h"

#include "platform/Folders.h"

#include <QApplication>
#include <QSoundEffect>
#include <QUrl>

#include <filesystem>

namespace kq::platform {

WavePlayer::WavePlayer() : effect_(std::make_unique<QSoundEffect>()) {}

WavePlayer::~WavePlayer() {
    stop();
}

bool WavePlayer::play(const std::string& file, bool loop) {
    stop();
    std::filesystem::path path(file);
    if (path.is_relative())
        path = resourceDir() / path;
    std::error_code ec;
    if (file.empty() || !std::filesystem::is_regular_file(path, ec))
        return false;
    current_ = path.string();
    effect_->setSource(QUrl::fromLocalFile(QString::fromStdString(current_)));
    effect_->setLoopCount(loop ? QSoundEffect::Infinite : 1);
    effect_->play();
    return true;
}

void WavePlayer::stop() {
    effect_->stop();
    current_.clear();
}

bool WavePlayer::isPlaying() const {
    return !current_.empty() && effect_->isPlaying();
}

void beep() {
    QApplication::beep();
}

} // namespace kq::platform
