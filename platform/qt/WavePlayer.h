// Wave playback and its stop, and the beep.
#pragma once

// Until the shell's opener includes it itself.

#include <memory>
#include <string>
#include <vector>

class QSoundEffect;

namespace kq::platform {

class WavePlayer {
public:
    WavePlayer();
    ~WavePlayer();
    WavePlayer(const WavePlayer&) = delete;
    WavePlayer& operator=(const WavePlayer&) = delete;

    // A relative name is taken in the resource folder. False when there is no such file; the
    // sound plays in the background (no audio device plays nothing, which is no error).
    bool play(const std::string& file, bool loop = false);
    void stop();
    bool isPlaying() const;
    // Whether a sample this player started, the current one or one it replaced, still loads.
    bool isLoading() const;
    const std::string& currentFile() const { return current_; }

private:
    // Waits, bounded, for the samples still loading; only their own events are delivered meanwhile.
    void finishLoading();
    static void deliverOwnEvents(QSoundEffect& effect);
    static bool loading(const QSoundEffect& effect);

    std::unique_ptr<QSoundEffect> effect_;
    std::vector<std::unique_ptr<QSoundEffect>> replaced_; // replaced while their sample loaded
    std::string current_;
};

void beep();

} // namespace kq::platform
