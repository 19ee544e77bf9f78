// Wave playback through QSoundEffect, and the beep.
#include "platform/qt/WavePlayer.h"

#include "platform/Folders.h"

#include <QApplication>
#include <QEventLoop>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <filesystem>

namespace kq::platform {

namespace {

// A short file loads in milliseconds; a slow disk or a first plugin scan may take longer.
constexpr int kLoadWaitMs = 3000;

} // namespace

WavePlayer::WavePlayer() : effect_(std::make_unique<QSoundEffect>()) {}

WavePlayer::~WavePlayer() {
    stop();
    finishLoading();
}

bool WavePlayer::loading(const QSoundEffect& effect) {
    return effect.status() == QSoundEffect::Loading;
}

// The toolkit loads a sample on a thread of its own, which goes on when the sound is stopped or
// replaced and reaches into the application object as it starts (its plugin paths). A program that
// ends right after a sound starts would free the application under that load: every load this
// player started ends before the player goes. Only the player's end waits; a new sound never does,
// as the caller may be in the middle of a command that the wait's events would enter again.
void WavePlayer::finishLoading() {
    std::erase_if(replaced_, [](const auto& e) { return !loading(*e); });
    if ((!loading(*effect_) && replaced_.empty()) || !QCoreApplication::instance())
        return;
    QEventLoop loop;
    const auto quitWhenLoaded = [&] {
        if (!loading(*effect_) &&
            std::none_of(replaced_.begin(), replaced_.end(), [](const auto& e) { return loading(*e); }))
            loop.quit();
    };
    QObject::connect(effect_.get(), &QSoundEffect::statusChanged, &loop, quitWhenLoaded);
    for (const auto& e : replaced_)
        QObject::connect(e.get(), &QSoundEffect::statusChanged, &loop, quitWhenLoaded);
    QTimer::singleShot(kLoadWaitMs, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

bool WavePlayer::play(const std::string& file, bool loop) {
    stop();
    // A sample still loading keeps its effect, so that the player's end can see the load finish.
    std::erase_if(replaced_, [](const auto& e) { return !loading(*e); });
    if (loading(*effect_)) {
        replaced_.push_back(std::move(effect_));
        effect_ = std::make_unique<QSoundEffect>();
    }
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
