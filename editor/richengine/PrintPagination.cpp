// Pagination of printed text.
#include "editor/richengine/PrintPagination.h"

namespace kq::qnt {

PrintPages PaginateLines(int lineCount, int top, int bottom, const std::function<int(int line)>& height) {
    PrintPages pages;
    int page = 1, line = 0, k = 0, y = top;
    bool used = false;
    for (;;) {
        if (line >= lineCount) {
            pages.linesPerPage.push_back(k);
            if (pages.firstLinePerPage.empty())
                pages.firstLinePerPage.push_back(0);
            // A page opened after the last line overflowed alone holds nothing and is not counted,
            // though its entries stay in both lists. An empty text still counts as one page.
            pages.pageCount = page > 1 && !used ? page - 1 : page;
            return pages;
        }
        if (k == 0)
            y = top;
        y += height(line);
        used = true;
        ++line;
        ++k;
        if (y <= bottom)
            continue;
        if (page == 1)
            pages.firstLinePerPage.push_back(0);
        // With an area of 0 to 100 and three lines of 40, the third reaches 120 and is put back,
        // giving pages of 2 and 1 lines. Its height is asked for again on the new page.
        if (k > 1) {
            // The line that overflowed starts the next page.
            --line;
            pages.linesPerPage.push_back(k - 1);
        } else {
            pages.linesPerPage.push_back(1);
        }
        pages.firstLinePerPage.push_back(line);
        k = 0;
        ++page;
        used = false;
    }
}

} // namespace kq::qnt
