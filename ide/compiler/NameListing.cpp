// The compiler listing: NameTable, TempTable, link labels and an image dump.
#include "ide/compiler/NameListing.h"

#include "platform/WholeFile.h"

#include <fstream>

#include "ide/compiler/NumberText.h"

namespace kq::Compile {

namespace {
// Builds a text report of the compiler's tables, in the order names, temporaries, link labels and
// then the image as hex rows of 16 bytes. NameListingText only reads the state and returns the
// whole text with CR LF line ends, and WriteNameListing stores it in the intermediate file.
const char* flag(bool value) {
    return value ? "True" : "False";
}
} // namespace

std::string NameListingText(const CompilerState& st) {
    using NumberText::hex32;
    std::string out;
    auto line = [&out](const std::string& text) { out += text + "\r\n"; };

    line("No.  NTNAME  NTLEN  NTAREA  NTKIND   NTTYPE   NTINDEX   NTADR   NTARGN  NTLOCALSIZE");
    for (int i = 0; i < st.names.count(); ++i) {
        const NameEntry& e = st.names[i];
        line(std::to_string(i) + "..." + st.names.name(i) + ":" + std::to_string(e.NTLEN) + " : " + e.NTAREA +
             " : " + std::to_string(e.NTKIND) + " : " + std::to_string(e.NTTYPE) + " : " +
             std::to_string(e.NTINDEX) + " > " + std::to_string(e.NTADR) + " : " + std::to_string(e.NTARGN) +
             " : " + std::to_string(e.NTARGTYPE[0]) + " : " + std::to_string(e.NTLOCALSIZE) + " use" +
             flag(e.NTUSED));
    }

    line("");
    line("");
    line("No. F TempVAREA  TempVadr TempVLEN  TempVSTR");
    for (int i = 0; i < st.temps.count(); ++i) {
        const TempEntry& t = st.temps[i];
        line(std::to_string(i) + "..." + flag(t.F) + " " + t.TempVAREA + " > " + std::to_string(t.TempVadr) +
             " : " + std::to_string(t.TempVLEN) + " : " + flag(t.TempVSTR));
    }

    line("");
    line("");
    line("No.  Label Name ---- Label Address");
    for (int i = 0; i < st.linkLabels.count(); ++i)
        line(std::to_string(i) + "..." + st.linkLabels.name(i) + " --------- " +
             hex32(st.linkLabels.address(i)));

    line("");
    line("");
    line("Adr.  +0 +1 +2 +3 +4 +5 +6 +7 +8 +9 +A +B +C +D +E +F");
    const auto& bytes = st.image.bytes;
    // The bound is inclusive, so a partly filled last row is shown as well. An image of 20 bytes
    // gives two rows, the second running past its size; one of 32 bytes gives a third row that
    // lies wholly behind it.
    for (std::int32_t r = 0; r <= st.image.size / 16; ++r) {
        // A row that would reach past the buffer is left out.
        if (static_cast<std::size_t>(16 * r + 15) >= bytes.size())
            break;
        // The address field is the last five characters of "000" and the hex text.
        std::string row = "000" + hex32(16 * r - 16384);
        // Row 0 stands for -16384, whose hex text FFFFC000 is cut to "FC000". From row 1024 on the
        // address is 0 or more, and "0000" is shorter than five characters, so the length is
        // tested before cutting.
        row = row.substr(row.size() > 5 ? row.size() - 5 : 0) + " ";
        for (int k = 0; k < 16; ++k)
            row +=
                NumberText::zeroFill(NumberText::hex16(bytes[static_cast<std::size_t>(16 * r + k)]), 2) + " ";
        line(row);
    }
    line("Total Size : " + hex32(st.image.size));
    return out;
}

void WriteNameListing(CompilerState& st) {
    // A failed write only shows a message; the caller gets no result to test.
    if (!platform::writeFileAtomic(st.intermediateFile(kNameListingFile), NameListingText(st)))
        st.message("Object File Open Error:", st.productTitle + " Error !");
}

} // namespace kq::Compile
