// Cutting the lines of a text into printed pages, given the height each line takes when drawn
// with word wrap into the text area.
#pragma once

#include <functional>
#include <vector>

namespace kq::qnt {

struct PrintPages {
    std::vector<int> linesPerPage;
    std::vector<int> firstLinePerPage;
    int pageCount = 0;
};

// Lines go on a page while they fit between top and bottom; a line that does not fit starts the
// next page, and a line taller than the whole area gets a page of its own (cut at the bottom).
PrintPages PaginateLines(int lineCount, int top, int bottom, const std::function<int(int line)>& height);

} // namespace kq::qnt
