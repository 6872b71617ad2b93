/*
 * Fills reflected fields from loosely typed values, clones objects that carry them, and checks
 * what arrives. Reflect names each field once, and assigning and looking up go by those names. A
 * resolver turns references in the data into assets and scene objects. Cloning then copies the
 * fields, pointing handles within the copied tree at the copy and leaving the others alone. The
 * last test stores values as bytes and reads them back.
 */
#include "engine/base/ByteWriter.h"
#include "engine/scene/Fields.h"
#include "tests/engine/scene/SceneFixture.h"

namespace Engine {
namespace {

using List = Value::List;
using Record = Value::Record;

// Off is given as -1, so Steady is 0 and Flicker 1. The text passed along with the field in
// Lantern::Reflect has to keep the same names and numbers, because data is matched against that
// text.
enum class Mode { Off = -1, Steady, Flicker };

// No component, but its own Reflect lets it be a field or a list element of one. Its fields are
// then reached by a path such as "spare.length" or by a nested record.
struct Wick {
    void Reflect(Fields& fields) {
        fields("length", length);
        fields("holder", holder);
    }

    // Holds 0 to 255, so data of 256 is refused instead of wrapping to 0.
    uint8_t length = 1;
    Handle<Transform> holder;
};

struct Lantern : Behaviour {
    void Reflect(Fields& fields) override {
        fields("mode", mode, "Off=-1 Steady Flicker");
        fields("color", color);
        fields("fade", fade);
        fields("wicks", wicks);
        fields("spare", spare);
        fields("glass", glass);
        fields("serial", serial);
    }
    // Keeps the count as it was when the hook ran, which shows whether a clone's fields were
    // filled in before its creation.
    void OnCreate() override { wicksAtCreation = wicks.size(); }

    Mode mode = Mode::Steady;
    Color color;
    Curve fade;
    std::vector<Wick> wicks;
    Wick spare;
    std::shared_ptr<Object> glass;
    uint64_t serial = 0;
    size_t wicksAtCreation = 0;
};

// Gives the same asset for any asset reference, and takes an object reference as an index into
// objects; at() throws if the index is out of range.
struct Resolver : ReferenceResolver {
    std::shared_ptr<Object> ResolveAsset(const Value&, const std::type_info&) override { return asset; }
    Handle<SceneObject> ResolveObject(const Value& reference) override { return objects.at(reference.AsInteger()); }

    std::shared_ptr<Object> asset = std::make_shared<Object>();
    std::vector<Handle<SceneObject>> objects;
};

TEST_F(SceneTest, ClonesCopyFieldsAndRemapReferencesIntoTheirOwnTree) {
    const auto prototype = SceneObject::CreatePrototype("lamp");
    Resolver resolver;
    // Index 0 is inside the prototype's tree and index 1 outside it, the two cases that cloning
    // must tell apart.
    resolver.objects = {SceneObject::Create("hook", prototype->GetTransform()), SceneObject::Create("outside")};
    const auto original = prototype->AddComponent<Lantern>();
    original->SetEnabled(false);
    // The wicks name only their holder, so their length stays 1. Each holder is a number that the
    // resolver turns into an object, whose transform the handle then takes.
    Fields::Of(*original).Assign(Record{{"mode", "Off"},
                                        {"color", "#ff0000"},
                                        {"fade", List{List{0, 1}, List{1, 3}}},
                                        {"wicks", List{Record{{"holder", 0}}, Record{{"holder", 1}}}},
                                        {"spare.length", 7},
                                        {"glass", "any"}},
                                 &resolver);
    // A prototype and what hangs below it lie outside the scene, so a search by name must not find
    // them.
    EXPECT_FALSE(Scene::Find("hook"));

    const auto clone = prototype->Instantiate();
    // Gone before the checks, so a clone that still leaned on the prototype would be caught with
    // empty handles.
    prototype->DestroyNow();
    const auto lantern = clone->GetComponent<Lantern>();
    EXPECT_EQ(Scene::Find("lamp"), clone);
    EXPECT_EQ(lantern->wicksAtCreation, 2u);
    EXPECT_FALSE(lantern->Enabled());
    EXPECT_EQ(lantern->mode, Mode::Off);
    EXPECT_EQ(lantern->color, Color(1, 0, 0));
    // The keys are 1 at time 0 and 3 at time 1, so halfway gives 2.
    EXPECT_EQ(lantern->fade.Evaluate(0.5f), 2);
    // An asset is shared by the clone, not copied.
    EXPECT_EQ(lantern->glass, resolver.asset);
    EXPECT_EQ(*Fields::Of(*lantern).Find("spare.length")->As<uint8_t>(), 7);
    // The holder inside the tree now points at the clone's own hook, while the one outside still
    // points at the same object as before.
    EXPECT_EQ(lantern->wicks[0].holder, clone->GetTransform().Find("hook"));
    EXPECT_EQ(lantern->wicks[1].holder, Handle(resolver.objects[1]->GetTransform()));
    // Cloning an object into itself must copy the tree as it stood: the new copy has the hook as
    // its one child, and not a copy of itself.
    EXPECT_EQ(clone->Instantiate(clone->GetTransform())->GetTransform().ChildCount(), 1);
}

struct Flame : Behaviour {
    void Reflect(Fields& fields) override { fields("height", height); }
    int height = 0;
};

// Reads a sibling added after it, which a clone must have filled in before any hook runs.
struct Chimney : Behaviour {
    void OnFieldsChanged() override { heightSeen = Owner().GetComponent<Flame>()->height; }
    // Tells the failures apart: -1 means that the hook never ran, and 0 that it ran before the
    // flame's height was copied.
    int heightSeen = -1;
};

TEST_F(SceneTest, ACloneRunsItsFieldHooksOnlyWhenEveryComponentIsCopied) {
    const auto prototype = SceneObject::CreatePrototype("stove");
    // Added before the flame, so a clone that ran each hook right after copying its component
    // would run this one too early.
    prototype->AddComponent<Chimney>();
    Fields::Of(*prototype->AddComponent<Flame>()).Assign(Record{{"height", 4}});
    EXPECT_EQ(prototype->Instantiate()->GetComponent<Chimney>()->heightSeen, 4);
}

TEST_F(SceneTest, WrongDataNamesItsField) {
    const auto lantern = SceneObject::Create()->AddComponent<Lantern>();
    // One wrong field for each record. A fault in a nested record is reported with the names on
    // the way to it, outermost first, as in "spare: length:".
    const std::pair<Record, const char*> cases[] = {
        {{{"colour", 1}}, "colour: no such field"},
        {{{"mode", 2}}, "mode: expected one of: Off=-1 Steady Flicker"},
        {{{"color", List{1, 2}}}, "color: expected 3 elements, found 2"},
        {{{"spare", Record{{"length", 256}}}}, "spare: length: the number is out of range"},
        {{{"serial", -1}}, "serial: the number is out of range"},
        {{{"wicks", "many"}}, "wicks: expected a list, found a text"}};
    for (const auto& [record, message] : cases) {
        try {
            Fields::Of(*lantern).Assign(record);
            // Reached only if the wrong data was accepted.
            ADD_FAILURE() << message;
        } catch (const FormatError& error) {
            EXPECT_STREQ(error.what(), message);
        }
    }
}

TEST(Value, IsStoredAndReadBackWithinLimits) {
    const auto roundTrip = [](const Value& value) {
        ByteWriter writer;
        value.Write(writer);
        ByteReader reader(writer.Data());
        return Value::Read(reader);
    };
    // Covers a whole number, a fraction, a truth value, an empty value and a text, in a list
    // within a record.
    Value value = Record{{"a", List{1, 2.5, true, Value()}}, {"b", "text"}};
    EXPECT_EQ(roundTrip(value), value);
    // With parentheses this makes a list of one element holding the old value, so each pass adds
    // one level. At a thousand levels storing or reading must fail with an error.
    for (int depth = 0; depth < 1000; ++depth) value = List(1, value);
    EXPECT_THROW(roundTrip(value), FormatError);
}

}  // namespace
}  // namespace Engine
