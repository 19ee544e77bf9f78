// Wave playback through QSoundEffect, and the beep.
#include "platform/qt/WavePlayer.h"

#include "platform/Folders.h"

#include <QApplication>
#include <QSoundEffect>
#include <QUrl>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

namespace kq::platform {

namespace {

// A short file loads in milliseconds; a slow disk or a first plugin scan may take longer.
constexpr std::chrono::milliseconds kLoadWait(3000);
// How often the wait looks whether the loads have ended.
constexpr std::chrono::milliseconds kLoadPoll(1);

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
// as the caller may be in the middle of a command. Nor does the wait run the event loop: the owner
// that lets the player go is being taken down, the views it writes into may have gone before it, and
// a timer, a queued call or a port's notice of the program would reach it half gone. The load's end
// comes to the sound's own objects as a queued call: only what is addressed to them is delivered,
// and the program's other events wait for the loop.
void WavePlayer::finishLoading() {
    std::erase_if(replaced_, [](const auto& e) { return !loading(*e); });
    if (!isLoading() || !QCoreApplication::instance())
        return;
    const auto limit = std::chrono::steady_clock::now() + kLoadWait;
    for (;;) {
        deliverOwnEvents(*effect_);
        for (const auto& e : replaced_)
            deliverOwnEvents(*e);
        if (!isLoading() || std::chrono::steady_clock::now() >= limit)
            return;
        std::this_thread::sleep_for(kLoadPoll);
    }
}

void WavePlayer::deliverOwnEvents(QSoundEffect& effect) {
    QCoreApplication::sendPostedEvents(&effect);
    for (QObject* part : effect.findChildren<QObject*>())
        QCoreApplication::sendPostedEvents(part);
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

bool WavePlayer::isLoading() const {
    return loading(*effect_) ||
           std::any_of(replaced_.begin(), replaced_.end(), [](const auto& e) { return loading(*e); });
}

bool WavePlayer::isPlaying() const {
    return !current_.empty() && effect_->isPlaying();
}

void beep() {
    QApplication::beep();
}

} // namespace kq::platform
