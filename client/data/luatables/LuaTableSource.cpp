#include "client/data/luatables/LuaCellReaders.h"
#include "client/data/luatables/LuaTableText.h"

namespace GameFramework::Data::LuaConfigParser {

std::string GetTextString(const std::string& tableName) {
    // TODO(resources): the script bundles in bundle mode, else the project's folder
    throw ParseError("no data table is named " + tableName);
}

}  // namespace GameFramework::Data::LuaConfigParser
