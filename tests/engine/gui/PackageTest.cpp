/*
 * Checks how packages are counted, found, loaded and built from, and the hooks through which a
 * game supplies packages, strings, fonts and pictures. Widgets made from a package hold counts on
 * it and on the items they show, and the tests compare those counts before and after disposal. The
 * packages and the hooks are reached through static members or shared instances, so a hook has to
 * be set before the call that is to use it. Where errors are expected, the log is cleared after
 * each check, so that the next one counts from nothing.
 */
#include "engine/base/Time.h"
#include "engine/gui/UIConfig.h"
#include "engine/gui/packages/ObjectFactory.h"
#include "engine/gui/packages/UIPackageNameIDHelper.h"
#include "engine/gui/text/FontManager.h"
#include "engine/gui/widgets/Loader.h"
#include "engine/gui/widgets/TextField.h"
#include "tests/support/gui/GuiTest.h"

namespace {

using namespace Engine;
using namespace Engine::Gui;
using namespace Testing;

using GuiPackage = GuiTest;

TEST_F(GuiPackage, WidgetsCountTheirPackageAndItems) {
    const auto kit = Package::GetByName("Kit");
    // This form of URL joins the package's id, "kit00001", and the item's name with nothing
    // between them.
    const auto card = Package::CreateObjectFromUrl("ui://kit00001Card");
    const auto loader = std::make_shared<Loader>();
    loader->SetUrl("ui://Kit/frame");
    // The card accounts for two of the three and the loader for one. Both show "frame", which
    // counts two, but the atlas under it is held only once.
    EXPECT_EQ(kit->refCount(), 3);
    EXPECT_EQ(kit->GetItem("frame")->refCount(), 2);
    EXPECT_EQ(kit->GetItem("atlas")->refCount(), 1);

    // Naming the package that the card already counts on must leave no count behind: after Dispose
    // only the loader's remains.
    card->Display()->SetRefPackName("Kit");
    card->Dispose();
    EXPECT_EQ(kit->refCount(), 1);
    // Lets time go on, so that zeroTm can equal Time::Now() only if it was set when the last count
    // went, not earlier.
    Frames(3);
    loader->SetUrl("");
    EXPECT_EQ(kit->refCount(), 0);
    EXPECT_EQ(kit->zeroTm, Time::Now());

    // The package leaves the list at once, but the test's own pointer keeps the object alive to be
    // looked at.
    kit->UnloadForce();
    EXPECT_FALSE(Package::GetByName("Kit"));
    EXPECT_EQ(kit->GetItem("atlas")->refCount(), 0);
}

TEST_F(GuiPackage, SizesCountLoadedAtlasesAndAll) {
    const auto package = AddPackage("Big", "big00001", R"({
        "a": {"kind": "atlas", "size": [2048, 1024]}, "b": {"kind": "atlas", "size": [2048, 1024]}})");
    package->GetAtlasItems().at(0)->Load();
    // An atlas of 2048 by 1024 pixels counts as 2. Only the first is loaded, so size() is 2, while
    // totalSize() takes both and gives 4.
    EXPECT_EQ(package->size(), 2);
    EXPECT_EQ(package->totalSize(), 4);
}

TEST_F(GuiPackage, AUrlOfEitherFormLoadsItsPackageOnce) {
    auto& names = UIPackageNameIDHelper::Instance();
    // The receiver is called before this returns, so the table is ready as soon as LoadIDNameTable
    // is done.
    names.readAsset = [](const std::string&, UIPackageNameIDHelper::Receiver receive) {
        const auto asset = std::make_shared<UIPackageNameIDAsset>();
        asset->packages = {{"Late", "late0001"}, {"Late", "other001"}, {"", "nameless"}};
        receive(asset);
    };
    names.LoadIDNameTable();
    // Of two ids for one name the first wins. An entry without a name is not found by its id, and
    // a URL that stops after the id gives no name either.
    EXPECT_EQ(names.getPackageID("Late"), "late0001");
    EXPECT_EQ(names.getPackageName("nameless"), std::nullopt);
    EXPECT_EQ(names.getPackageNameByUrl("ui://late0001"), std::nullopt);

    // The hook gets the name even where the URL held the id, which the table above makes possible.
    // It must add the package under that same id, or the URL would still find nothing.
    UIConfig::loadPackage = [this](const std::string& name) {
        heard += "load:" + name + " ";
        AddPackage(name, "late0001", R"({"Box": {"kind": "component"}})");
    };
    Package::dirty = false;
    const auto made = [this](std::shared_ptr<Widget> widget) { heard += widget ? "made " : "none "; };
    Package::CreateObjectFromUrlAsync("ui://late0001Box", made);
    Package::CreateObjectAsync("Late", "Box", made);
    // Neither call may answer before it returns. Both requests then share one load, so "load:Late"
    // is heard once and "made " twice.
    EXPECT_EQ(heard, "");
    Frames(3);
    EXPECT_EQ(heard, "load:Late made made ");
    EXPECT_TRUE(Package::dirty);
    EXPECT_EQ(Package::GetPackages().back()->Name(), "Late");
}

TEST_F(GuiPackage, ABadItemIsOneErrorAndNoObject) {
    // "Later" has its bad value on page "b", which is not the first, and "Step" has its in a
    // transition that nobody plays. Both must be refused when the item is built, not when the
    // value is first needed.
    AddPackage("Bad", "bad00001", R"({
        "Loop": {"kind": "component", "children": [{"component": "Loop"}]},
        "Key": {"kind": "component", "children": [{"name": "x", "graph": "rect", "colour": "#ffffff"}]},
        "Tie": {"kind": "component", "children": [{"graph": "rect", "relations": {"ghost": ["left"]}}]},
        "Page": {"kind": "component", "controllers": {"c": 2}, "children": [{"text": "", "when": {"c": 5}}]},
        "Later": {"kind": "component", "controllers": {"c": ["a", "b"]},
                  "children": [{"text": "", "pages": {"c": {"b": {"alpha": "half"}}}}]},
        "Step": {"kind": "component", "children": [{"name": "t", "text": ""}],
                 "transitions": {"t0": [{"target": "t", "to": {"x": "far"}}]}}})");
    for (const std::string url : {"ui://Bad/Loop", "ui://Bad/Key", "ui://Bad/Tie", "ui://Bad/Page", "ui://Bad/Later",
                                  "ui://Bad/Step", "ui://Bad/None", "ui://None/Item", "ui://x", "", "ui://Kit/atlas"}) {
        EXPECT_FALSE(Package::CreateObjectFromUrl(url)) << url;
        EXPECT_EQ(log.Errors().size(), 1u) << url;
        log.Clear();
    }
    // A build that fails halfway gives back the counts that it had taken.
    EXPECT_EQ(Package::GetByName("Bad")->refCount(), 0);

    // An item that makes no widget says so, alone or where another item names it.
    AddPackage("Odd", "odd00001",
               R"({"Holder": {"kind": "component", "children": [{"component": "ui://Kit/atlas"}]}})");
    // The message leads from the item asked for, through the child, to the one that cannot be
    // built.
    for (const auto& [url, error] :
         {std::pair{"ui://Kit/atlas", "A GUI item cannot be built: Kit/atlas: it is not a widget"},
          {"ui://Odd/Holder",
           "A GUI item cannot be built: Odd/Holder: a nameless child: "
           "Kit/atlas: it is not a widget"}}) {
        EXPECT_FALSE(Package::CreateObjectFromUrl(url));
        EXPECT_EQ(log.Errors(), std::vector<std::string>{error}) << url;
        log.Clear();
    }

    // Bytes that are no package, and a new name under an id already taken, are each refused with
    // one error and a null result.
    EXPECT_FALSE(Package::AddPackage(Bytes{1, 2, 3}, {}));
    EXPECT_FALSE(AddPackage("Twin", "bad00001", "{}"));
    EXPECT_EQ(log.Errors().size(), 2u);
    log.Clear();
}

TEST_F(GuiPackage, TextsAreTranslatedAndTheirFontsReplaced) {
    // The part of the key after the dash is the child's name. "Main-hello" reaches the child
    // "hello", while "Other-bye" belongs elsewhere and leaves "bye" with its own text.
    Package::SetStringsSource({{"Main-hello", "Bonjour"}, {"Other-bye", "Adieu"}});
    // Names that the hook does not want to change must be returned as they came.
    FontManager::SetReplacementHook([](const std::string& name) { return name == "Old" ? "Noto Serif" : name; });
    Show(R"({"children": [{"name": "hello", "text": "Hello", "font": "Old"}, {"name": "bye", "text": "Bye"}]})");
    EXPECT_EQ(Get("hello").Text(), "Bonjour");
    EXPECT_EQ(Get("bye").Text(), "Bye");
    EXPECT_EQ(Get<TextField>("hello").Format().font, "Noto Serif");
}

TEST_F(GuiPackage, TheGamesLoaderGetsOtherUrlsAndItsPicturesBack) {
    // Records its calls in the test's string, held by reference, so the string has to outlive the
    // loader.
    struct Counting : Loader {
        explicit Counting(std::string& record) : calls(record) {}
        void LoadExternal() override {
            calls += "load:" + Url() + " ";
            // The picture is handed over within the call itself, which a loader must allow as well
            // as a later answer.
            OnExternalLoadSuccess(Package::GetItemByUrl("ui://Kit/blue")->Load());
        }
        void FreeExternal(const std::shared_ptr<Picture>&) override { calls += "free "; }
        std::string& calls;
    };
    // Set before Show, as the view's loader is made while the view is built.
    ObjectFactory::SetLoaderFactory([this] { return std::make_shared<Counting>(heard); });
    Show(R"({"children": [{"name": "icon", "loader": "", "size": 20, "fill": "stretch"}]})");
    Get("icon").SetIcon("Icons/a");
    Frame();
    // The fill stretches the picture over the whole 20 by 20 box, which makes 400 pixels.
    EXPECT_EQ(Count({0, 0, 30, 30}, kBlue), 400);
    // The old picture is given back before the new one is asked for, and Dispose gives back the
    // last, so each load is paired with one free.
    Get("icon").SetIcon("Icons/b");
    view->Dispose();
    EXPECT_EQ(heard, "load:Icons/a free load:Icons/b free ");
}

}  // namespace
