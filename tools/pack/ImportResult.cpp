/*
 * Writes an import result to bytes and reads it back for the cache. The two functions must keep
 * the same order of fields: products first, then inputs, then mentions, each after its count.
 */
#include "tools/pack/ImportResult.h"

namespace Pack {

void ImportResult::Write(Engine::ByteWriter& writer) const {
    writer.WriteCount(products.size());
    for (const Product& product : products) {
        writer.WriteText(product.bundle);
        writer.Write(product.raw);
        product.asset.entry.Write(writer);
        writer.WriteBlock(product.asset.frame);
    }
    for (const auto* table : {&inputs, &mentions}) {
        writer.WriteCount(table->size());
        for (const auto& [key, value] : *table) {
            writer.WriteText(key);
            writer.WriteText(value);
        }
    }
}

ImportResult ImportResult::Read(Engine::ByteReader& reader) {
    ImportResult result;
    for (size_t left = reader.ReadCount(); left > 0; --left) {
        // Braces evaluate their parts from left to right, which keeps the reads in stream order.
        // Ordinary call arguments have no such guarantee; the inner braces of `insert` below
        // matter for the same reason.
        result.products.push_back(
            {reader.ReadText(), reader.Read<bool>(), {Engine::BundleEntry::Read(reader), reader.ReadArray<uint8_t>()}});
    }
    for (auto* table : {&result.inputs, &result.mentions}) {
        for (size_t left = reader.ReadCount(); left > 0; --left) table->insert({reader.ReadText(), reader.ReadText()});
    }
    return result;
}

}  // namespace Pack
