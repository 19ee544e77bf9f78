// Feeds arbitrary bytes to the store image reader, with and without a name table, merging into a
// store that already holds variables, and checks that what was read writes back and reads again.
#include "framework/CFxAssignGroup.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 20))
        return 0;
    kq::CRevolver image;
    image.Append(data, static_cast<int>(size));

    kq::AssignNameTable table;
    table.indexToName["1"] = "one";
    table.indexToName["7"] = "n";
    table.nameToIndex["n"] = "7";

    kq::CFxAssignGroup store;
    store.SetString("held", "kept");
    store.SetInt("n", 5);
    store.FromRevolver(image, &table, true);
    // Merging never takes a held variable away.
    if (!store.Find("held") || !store.Find("n"))
        std::abort();

    kq::CFxAssignGroup plain;
    plain.FromRevolver(image, nullptr, false);

    // Whatever was read has non-empty names, so it writes back and reads into the same store.
    kq::CRevolver again;
    if (!store.ToRevolver(again, &table, nullptr, true))
        std::abort();
    kq::CFxAssignGroup copy;
    if (!copy.FromRevolver(again, &table, false) || copy.GetCount() != store.GetCount())
        std::abort();
    return 0;
}
