// The composition an input method may commit once more after an editor finished it itself.
#pragma once

#include <string>

namespace kq::edt {

// When an editor (or the toolkit for it, on a click) ends a composition and then resets the input
// method, some engines (the Hangul one) answer the reset by committing what they held again, to
// wherever the caret has gone by then. The filter remembers what was committed and drops that echo.
class ImeEchoFilter {
public:
    // The text just committed for a composition the editor ended; it may come once more.
    void Expect(std::string committed) { m_echo = std::move(committed); }
    void Forget() { m_echo.clear(); }
    // True when an input-method event (its pre-edit and commit strings, in any one encoding) is the
    // echo, or the clearing of the pre-edit that may come on its own before it: the event is to be
    // dropped. The echo comes once: it, or any other event, ends the wait.
    bool Drops(const std::string& preedit, const std::string& commit);

private:
    std::string m_echo;
};

} // namespace kq::edt
