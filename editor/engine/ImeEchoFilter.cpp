// Dropping an input method's echo of a composition the editor finished.
#include "editor/engine/ImeEchoFilter.h"

#include <utility>

namespace kq::edt {

bool ImeEchoFilter::Drops(const std::string& preedit, const std::string& commit) {
    if (m_echo.empty())
        return false;
    if (!preedit.empty()) {
        m_echo.clear();
        return false;
    }
    if (commit.empty())
        return true;
    return std::exchange(m_echo, {}) == commit;
}

} // namespace kq::edt
