// Sources that ship as they were written, and data assets.

#include "tools/pack/Importer.h"
#include "tools/pack/Reflected.h"

namespace Pack {
namespace {

const Importer kText({".bytes", ".txt", ".csv", ".xml", ".srt", ".proto", ".pb", ".ttf", ".otf"},
                     [](Import& import) { import.AddText(import.Path(), import.Read()); });

const Importer kJson({".json"}, [](Import& import) {
    import.ReadJson();
    import.AddText(import.Path(), import.Read());
});

// The script loader asks for "NAME.lua", which is then the asset's name without its extension.
const Importer kScript({".lua"}, [](Import& import) { import.AddText(import.Path() + ".bytes", import.Read()); });

const Importer kVideo({".mp4"}, [](Import& import) { import.AddRaw(import.Path(), import.Read()); });

const Importer kData({".asset"}, [](Import& import) { ImportDataAsset(import, {}); });

}  // namespace
}  // namespace Pack
