#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/native/BinaryStream.h"
#include "src/data/SymbolTable.h"
#include "src/utils/PropertyTable.h"

// The outcome of reading one property block: the table, or why there is none.
struct PropertyBlockResult {
    enum class Error {
        None,
        UnknownSymbol,  // an id without a row: log the text and drop the message
        Truncated,      // the block ends before its entries: a protocol error (drop the link)
    };
    std::optional<PropertyTable> table;
    Error error = Error::None;
    std::string message;

    bool ok() const { return error == Error::None; }
    bool isProtocolError() const { return error == Error::Truncated; }
};

// Reads one property block from the reader, which stands at the block's count, into a new
// property table; the reader is left right after the block's last value. The last entry for
// a key wins. An int64 value above 2^63 - 1 is stored as a real number (the unsigned read).
PropertyBlockResult getPropertyTable(iBinaryReader& reader);
PropertyBlockResult getPropertyTable(iBinaryReader& reader, const SymbolTable& symbols);

// The same walk over a coded symbol table: an id without a row is passed over (no value read),
// codes 8 and above carry no value. With the game's table (type names, no codes) every entry
// is only its id.
PropertyBlockResult MF_getPropertyTable(iBinaryReader& reader);
PropertyBlockResult MF_getPropertyTable(iBinaryReader& reader,
                                        const std::vector<SymbolCodeRow>& symbols);
