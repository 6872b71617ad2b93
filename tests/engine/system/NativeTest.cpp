/*
 * Defines a class with fields, a constructor and methods at run time, then uses it through names
 * alone, as calls to the platform's own classes would be made. Unknown names, wrong types and null
 * values must each throw an Error.
 */
#include <gtest/gtest.h>

#include "engine/system/Native.h"

namespace Engine::Native {
namespace {

TEST(Native, ReachesMembersByNameAndNamesWhatIsMissing) {
    EXPECT_THROW(CurrentActivity(), Error);

    Class& counter =
        Class::Define("test.Counter")
            .Field("total", 0)
            .Constructor([](Instance& self, const Values& arguments) { self.Set("total", arguments.at(0)); })
            .Method("add",
                    [](Instance& self, const Values& arguments) {
                        self.Set("total", self.Get("total").AsInt() + arguments.at(0).AsInt());
                        return Value();
                    })
            .StaticMethod("count", [](const Values& arguments) { return arguments.at(0).AsArray().size(); });
    // A static field can hold an instance; its whole number 100 is read back below as a float.
    counter.StaticField("shared", counter.New({100}));

    const Value mine = New("test.Counter", {5});
    mine.Call("add", {2});
    // The constructor stored 5 and "add" put 2 on top.
    EXPECT_EQ(mine.Get("total").AsInt(), 7);
    EXPECT_EQ(GetStatic("test.Counter", "shared").Get("total").AsFloat(), 100);
    EXPECT_EQ(mine.CallStatic("count", {Value::Array({"path"})}).AsInt(), 1);

    EXPECT_THROW(mine.Call("subtract"), Error);
    EXPECT_THROW(mine.Set("other", 1), Error);
    EXPECT_THROW(mine.Get("total").AsString(), Error);
    EXPECT_THROW(Value().Call("add"), Error);

    // Forgets the defined classes, so the name that worked above is now unknown.
    Reset();
    EXPECT_THROW(New("test.Counter"), Error);
}

}  // namespace
}  // namespace Engine::Native
