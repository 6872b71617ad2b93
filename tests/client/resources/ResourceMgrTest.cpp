/*
 * Follows resource reads from the request to the answer, and on to the unloading of the bundles
 * behind them. The fixture boots a client and prepares a chain of three bundles; a test may add
 * content, then calls Serve, reads for some owner and compares the noted answers and the bundle
 * states. Content has to be added before Serve, which publishes it. Sweeps, ended owners and
 * forced unloading then show who still holds what. The last two tests feed a dependency index
 * directly with hand-made records, some cyclic and some damaged.
 */
#include <gtest/gtest.h>

#include "client/data/records/Formatter.h"
#include "client/data/tables/MSPConfigManager.h"
#include "client/framework/events/EventDispatch.h"
#include "client/resources/manager/AssetDependentRunTimeTool.h"
#include "client/resources/manager/PathConverterManager.h"
#include "client/resources/manager/ResLoadQueue.h"
#include "client/resources/manager/ResourceItem.h"
#include "client/resources/manager/ResourceLoader.h"
#include "client/resources/manager/ResourceMgr.h"
#include "engine/assets/TextAsset.h"
#include "engine/base/File.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Shader.h"
#include "engine/scene/SceneObject.h"
#include "engine/script/LuaState.h"
#include "tests/support/client/TestClient.h"
#include "tests/support/common/LogCapture.h"
#include "tests/support/common/LuaChecks.h"
#include "tests/support/resources/ServedResources.h"
#include "tests/support/resources/TestContent.h"

namespace Hzn::Framework::Managers {
namespace {

using Engine::TextAsset;
using enum ResourceItem::RES_ITEM_STATE;
using Strings = std::vector<std::string>;

/// "Art/Top" needs "art/middle", which needs "art/bottom".
class ResourceMgrTest : public testing::Test {
protected:
    // Files are given by path and dependencies by bundle name, which is the path in lower case
    // without its extension. Nothing is served yet, so a test can also check reads made while
    // there is no index.
    ResourceMgrTest() {
        content.Text("Art/Top.txt", "top", {"art/middle"})
            .Text("Art/Middle.txt", "middle", {"art/bottom"})
            .Text("Art/Bottom.txt", "bottom");
        client.Boot();
    }

    // Kept apart from the constructor so that a test can add content first. `served` is optional
    // because there is no release to serve until Publish has run.
    void Serve() {
        content.Publish("1.0");
        served.emplace(content.Release());
    }

    /// Notes each answer as "TEXT#ID".
    ReadCallback<TextAsset> Note() {
        // A null asset is noted as "none", so a failed read differs from one that never answered.
        // Notes stand in order of arrival, and tests whose loads may end in any order sort them
        // before comparing.
        return [this](const std::shared_ptr<TextAsset>& text, int id) {
            answers.push_back(fmt::format("{}#{}", text ? text->Text() : "none", id));
        };
    }

    // Stops at `count` or more, so it can't tell of an answer too many. The tests compare the
    // whole list afterwards for that.
    bool Answered(std::size_t count) {
        return client.RunUntilLoaded([&] { return answers.size() >= count; });
    }

    /// "Art/Top" loaded and held by `owner`, the bundles that it needs swept.
    void ServeTopWithoutWhatItNeeds() {
        Serve();
        ResourceLoader::PreReadBundle(
            owner, "Art/Top", [](auto) {}, true, false);
        // Two passes unload what nothing holds. The owner's hold covers "art/top" alone here, so
        // "art/middle" goes while the bundle that needs it stays loaded.
        Sweep(2);
        ASSERT_EQ(Item("art/top").State(), LOADED);
        ASSERT_EQ(Item("art/middle").State(), UNLOADED);
    }

    // Takes the bundle's name in lower case, not the asset path that the reads accept.
    static ResourceItem& Item(const std::string& name) {
        return *ResourceMgr::Instance()->GetResItemByBundleName({}, name);
    }
    static void Sweep(int passes) {
        while (passes-- > 0) ResourceMgr::Instance()->LoopCheck();
    }

    // Members end from last to first: the owner lets go of its bundles while the client still
    // stands, and the client goes before the content.
    Testing::TestContent content;
    Testing::TestClient client;
    std::optional<Testing::ServedResources> served;
    Engine::Lifetime owner;
    Strings answers;
};

TEST_F(ResourceMgrTest, ConcurrentReadsOpenEachBundleOnce) {
    Serve();
    EXPECT_EQ(ResourceLoader::ReadSimpleRes<TextAsset>(owner, "Art/Top", Note()), 1);
    // Another spelling of the first path, with other case and the extension written out. It must
    // lead to the same bundle, yet count as a read of its own with its own number.
    EXPECT_EQ(ResourceLoader::ReadSimpleRes<TextAsset>(owner, "ART/top.TXT", Note()), 2);
    EXPECT_EQ(ResourceLoader::ReadSimpleResSync<TextAsset>(owner, "Art/Middle", Note()), 3);
    EXPECT_TRUE(answers.empty()) << "even the synchronous read waits for the loads in flight";

    ASSERT_TRUE(Answered(3));
    // The order in which the three answers come is not part of what is tested.
    std::ranges::sort(answers);
    EXPECT_EQ(answers, (Strings{"middle#3", "top#1", "top#2"}));
    // All three reads need "art/bottom" and two need "art/top", yet each bundle may be opened just
    // once.
    for (const char* name : {"art/top", "art/middle", "art/bottom"}) EXPECT_EQ(Item(name).LoadTimes(), 1) << name;
}

TEST_F(ResourceMgrTest, OneAnswerReadsAnswerOnceLateOrAtOnceAndNotAfterTheirListenerEnded) {
    Serve();
    // Puts the whole chain in flight, so that the synchronous read of "art/middle" below can't be
    // answered within its call.
    ResourceLoader::ReadSimpleRes<TextAsset>(owner, "Art/Top", Note());
    Engine::Lifetime listener, gone;
    const auto note = [this](std::string read) {
        return [this, read](const std::shared_ptr<TextAsset>& text) {
            answers.push_back(fmt::format("{}:{}", read, text ? text->Text() : "none"));
        };
    };
    using Arrived = Engine::Delegate<void(std::shared_ptr<TextAsset>)>;
    ResourceLoader::ReadSimpleResSyncOnce<TextAsset>(owner, "Art/Middle", Arrived(&listener, note("sync")));
    ResourceLoader::ReadSimpleResSyncOnce<TextAsset>(owner, "Nowhere", Arrived(&listener, note("sync")));
    ResourceLoader::ReadSimpleResOnce<TextAsset>(owner, "Art/Bottom", Arrived(&listener, note("async")));
    // Its listener ends before the load comes in, so no "gone" note may turn up among the answers.
    ResourceLoader::ReadSimpleResOnce<TextAsset>(owner, "Art/Middle", Arrived(&gone, note("gone")));
    ResourceLoader::ReadSimpleResOnce<TextAsset>(owner, "Elsewhere", Arrived(&listener, note("async")));
    // The two unknown names have been answered by now; the reads of real bundles still wait.
    EXPECT_EQ(answers, (Strings{"sync:none", "async:none"})) << "refused reads answer none within the call";

    gone.End();
    // Five are due: the two refused reads, "sync:middle", "async:bottom" and the first read's
    // "top#1".
    ASSERT_TRUE(Answered(5));
    // Gives an answer too many, or one for the ended listener, time to show up.
    client.FramesAfterLoads(5);
    std::ranges::sort(answers);
    EXPECT_EQ(answers, (Strings{"async:bottom", "async:none", "sync:middle", "sync:none", "top#1"}));
}

TEST_F(ResourceMgrTest, AQueueOfLoadedAndUnloadedBundlesKeepsToItsLimitAndFinishesOnce) {
    Strings parts;
    for (int i = 0; i < 9; ++i) content.Text(parts.emplace_back("part" + std::to_string(i)) + ".txt", "part");
    content.Text("Whole.txt", "whole", parts);
    Serve();
    // Loads two of the nine parts beforehand. These reads take the numbers 1 and 2 though they
    // have no callback, which is why the read of "Whole" answers with 3.
    for (const char* loaded : {"part8", "part6"}) ResourceLoader::ReadSimpleResSync<TextAsset>(owner, loaded, nullptr);
    ResourceMgr::Instance()->OnQualityChange(GameFramework::QualityEnum{1});

    ResourceLoader::ReadSimpleRes<TextAsset>(nullptr, "Whole", Note());
    // Leaves only the parts that are loading at this moment. Counting down from part8, 8 and 6 are
    // in already and use up no place, 7, 5 and 4 are in flight, and 3 to 0 still wait: three parts
    // at a time.
    std::erase_if(parts, [](const std::string& part) { return Item(part).State() != LOADING; });
    EXPECT_EQ(parts, (Strings{"part4", "part5", "part7"}));
    ASSERT_TRUE(Answered(1));
    // More than the 61 frames after which BundlesGoWithinTwoSecondsOfTheirLastHolder finds an
    // unheld bundle gone. A second finish of the queue would also show as a second answer by then.
    client.Frames(65);
    EXPECT_EQ(answers, Strings{"whole#3"});
    EXPECT_EQ(Item("part0").State(), UNLOADED) << "neither the queue nor the read still holds it";
}

// A finish callback that fails keeps none after it from its call, whether the queue finishes at once or once its last
// load has come in; its failure goes where that of a callback alone goes. Before, the rest were never called.
TEST_F(ResourceMgrTest, AQueuesFinishCallbackThatFailsLeavesTheOthersCalled) {
    Serve();
    const Testing::LogCapture log;
    for (const bool isSync : {true, false}) {
        const auto queue = std::make_shared<ResLoadQueue>();
        queue->AddJob(ResourceMgr::Instance()->GetResItemByBundleName({}, "art/bottom"));
        int called = 0;
        for (const char* failure : {"the first callback fails", "the second callback fails"}) {
            // Setting a callback adds to those already set: three are set on each queue, and all
            // three are expected to run.
            queue->SetFinishedCallBack([failure](ResLoadQueue&) { throw std::runtime_error(failure); });
        }
        queue->SetFinishedCallBack([&](ResLoadQueue&) { ++called; });
        if (isSync) {
            EXPECT_THROW(queue->RunSync(), std::runtime_error) << "to the caller of a read that answers at once";
            // Unloads "art/bottom" again, so that the second round has a real load to wait for
            // instead of finishing at once.
            Sweep(2);
        } else {
            queue->Run();
        }
        EXPECT_TRUE(client.RunUntilLoaded([&] { return called > 0; })) << isSync;
        EXPECT_EQ(called, 1) << isSync;
    }
    // The synchronous round throws the first failure to the caller and logs the second; the other
    // round has no caller to throw to and logs both. That makes one line for the first and two for
    // the second.
    EXPECT_EQ(log.Count("the first callback fails"), 1) << "told by the load that finished the queue";
    EXPECT_EQ(log.Count("the second callback fails"), 2);
}

TEST_F(ResourceMgrTest, BundlesGoWithinTwoSecondsOfTheirLastHolder) {
    Serve();
    std::shared_ptr<TextAsset> text;
    // The test keeps its own pointer to the asset, so the object outlives its bundle. IsDestroyed,
    // not a null pointer, tells that the asset was let go.
    ResourceLoader::ReadSimpleResSync<TextAsset>(nullptr, "Art/Top", [&](auto asset, int) { text = asset; });
    const auto holder = Engine::SceneObject::Create();
    // Comes before any frame runs, since the read itself had no owner and leaves nothing that
    // would hold the bundle through a sweep.
    ResourceLoader::AddLifeRef(holder, "Art/Top.txt");
    // Longer than an unheld bundle lasts, so surviving it shows that the holder counts, for
    // "art/bottom" at the end of the chain too.
    client.Frames(100);
    EXPECT_FALSE(text->IsDestroyed());
    EXPECT_EQ(Item("art/bottom").State(), LOADED);

    holder->DestroyNow();
    // Counted from the holder's end: after 29 frames the asset must still be there, and after 29 +
    // 32 = 61 it must be gone.
    client.Frames(29);
    EXPECT_FALSE(text->IsDestroyed());
    client.Frames(32);
    EXPECT_TRUE(text->IsDestroyed());
    EXPECT_EQ(Item("art/bottom").State(), UNLOADED);
}

// Holders live as long as the client runs: one that reads again and again, and ones that each end after the next has
// come, beneath it. Neither may leave a reference more for every read or every holder.
TEST_F(ResourceMgrTest, HoldersThatReadAgainOrEndOutOfTurnLeaveNoTrailOfReferences) {
    Serve();
    for (int read = 0; read < 1000; ++read) ResourceLoader::ReadSimpleResSync<TextAsset>(owner, "Art/Bottom", Note());
    ResourceItem& bottom = Item("art/bottom");
    // A thousand reads by one owner count as one reference.
    EXPECT_EQ(bottom.LifeRefCount(), 1u);

    std::unique_ptr<Engine::Lifetime> last;
    for (int holder = 0; holder < 1000; ++holder) {
        auto next = std::make_unique<Engine::Lifetime>();
        ResourceLoader::AddLifeRef(*next, "Art/Bottom.txt");
        // Ends the previous holder only after the next has been added, so the bundle always has a
        // holder and the one that ends is never the newest.
        last = std::move(next);
    }
    // Some references of ended holders may linger, but their number must stay bounded. One left
    // behind by each holder would make it about a thousand.
    EXPECT_LE(bottom.LifeRefCount(), 64u);
    // The fixture's owner and the last holder are both alive, so passes that clear away ended
    // holders must leave the bundle loaded.
    Sweep(3);
    EXPECT_EQ(bottom.State(), LOADED);
    EXPECT_EQ(answers.size(), 1000u);
}

TEST_F(ResourceMgrTest, ASweepTakesEightyNewestFirstAndSparesWhatWasReadAgain) {
    for (int i = 0; i < 100; ++i) content.Text(std::to_string(i) + ".txt", "text");
    Serve();
    // Without an owner each bundle is free to go as soon as it has loaded.
    for (int i = 0; i < 100; ++i) ResourceLoader::ReadSimpleResSync<TextAsset>(nullptr, std::to_string(i), nullptr);
    Sweep(2);
    // After two passes 80 of the 100 are gone. They are the ones read last, 20 to 99; 0 to 19 are
    // marked and wait for a later pass.
    for (int i = 0; i < 100; ++i) EXPECT_EQ(Item(std::to_string(i)).State(), i < 20 ? WILL_UNLOAD : UNLOADED) << i;

    // "7" is marked to go but still loaded. Reading it for an owner has to take the mark back,
    // while its neighbour "8" goes in the next pass.
    ResourceLoader::ReadSimpleResSync<TextAsset>(owner, "7", nullptr);
    Sweep(1);
    EXPECT_EQ(Item("7").State(), LOADED);
    EXPECT_EQ(Item("8").State(), UNLOADED);

    owner.End();
    // Needs no passes in between: once the owner has ended, this single call unloads the bundle.
    ResourceLoader::UnloadUnUseResources();
    EXPECT_EQ(Item("7").State(), UNLOADED);
}

TEST_F(ResourceMgrTest, AReadBringsBackDependenciesThatWereSwept) {
    ServeTopWithoutWhatItNeeds();
    // "art/top" is still loaded, so a read that looked at that bundle alone would answer without
    // bringing back "art/middle".
    ResourceLoader::ReadSimpleResSync<TextAsset>(owner, "Art/Top", nullptr);
    EXPECT_EQ(Item("art/middle").State(), LOADED);
}

// "Routes/Road" is a material whose shader lies in a bundle that only the read's owner holds. The owner goes while
// its read loads the material's bundle, or while it builds the material, and at once all that nothing holds is let
// go, as at a scene switch. The material must still come with its shader, for that read and for the next.
TEST_F(ResourceMgrTest, AReadHoldsTheBundlesThatItNeedsWhenItsOwnerGoesMidway) {
    const std::string shader = "assets/resourcesassets/shaders/route.shader";
    const std::string material = "assets/resourcesassets/routes/road.mat";
    // Turns shader or material data into the bytes that a bundle stores, by the asset's own Write.
    const auto stored = [](const auto& data) {
        Engine::AssetWriter writer;
        data.Write(writer);
        return writer;
    };
    const std::string pass = "#pragma shader \"Sample/Route\"\n#pragma pass\nvoid main() {}\n";
    content
        .Bundle(
            "shaders/route",
            Engine::BundleWriter("shaders/route").Add(shader, Engine::Shader::kKind, stored(Engine::ShaderData{pass})),
            {shader})
        .Bundle("routes/road",
                Engine::BundleWriter("routes/road")
                    .Add(material, Engine::Material::kKind,
                         stored(Engine::MaterialData{.shaderName = "Sample/Route", .shaderReference = shader})),
                {material}, {"shaders/route"});
    Serve();

    const auto loaded = [](const char* name) { return Item(name).State() == LOADED; };
    // Each stage is told by bundle states alone. In both the shader's bundle is in; the material's
    // bundle is still loading in the first and has loaded in the second.
    const std::pair<const char*, std::function<bool()>> stages[] = {
        {"loading its bundle", [&] { return loaded("shaders/route") && Item("routes/road").State() == LOADING; }},
        {"building the material", [&] { return loaded("shaders/route") && loaded("routes/road"); }},
    };
    for (const auto& [stage, isThere] : stages) {
        SCOPED_TRACE(stage);
        // Starts each round with neither bundle loaded. The holder named `next` in the round
        // before has ended with its scope.
        ResourceLoader::UnloadUnUseResources();
        ASSERT_EQ(Item("routes/road").State(), UNLOADED);
        std::vector<std::shared_ptr<Engine::Material>> read;
        const ReadCallback<Engine::Material> keep = [&](auto asset, int) { read.push_back(asset); };
        // Held by pointer so that the owner can be ended at a chosen moment, while the read that
        // it asked for goes on.
        auto first = std::make_unique<Engine::Lifetime>();
        if (std::string_view(stage) == "loading its bundle") {
            // Only the first stage loads the shader beforehand. Its bundle is then in, held by the
            // owner, while the material's bundle is still loading.
            ResourceLoader::ReadSimpleResSync<Engine::Shader>(*first, "Shaders/Route", nullptr);
        }
        ResourceLoader::ReadSimpleRes<Engine::Material>(*first, "Routes/Road", keep);
        // Frames that don't wait for the loader threads, so that the first stage, which ends once the bundle has
        // loaded, is not passed over; the second lasts as long as the owner holds what it read. A busy machine's
        // loader threads may take thousands of such frames.
        ASSERT_TRUE(client.RunUntil(isThere, 20000));
        first.reset();
        // With the owner gone, only the read itself can keep the two bundles. If it did not, they
        // would be unloaded here and the material would come without its shader.
        ResourceLoader::UnloadUnUseResources();
        ASSERT_TRUE(client.RunUntilLoaded([&] { return !read.empty(); }));

        const Engine::Lifetime next;
        // The second read must answer within this call, since the count is checked with no frame
        // between.
        ResourceLoader::ReadSimpleResSync<Engine::Material>(next, "Routes/Road", keep);
        ASSERT_EQ(read.size(), 2u);
        for (const auto& answer : read) {
            ASSERT_TRUE(answer);
            EXPECT_TRUE(answer->GetShader());
        }
    }
}

// A bundle whose holder has gone stays loaded for a while, and a read may find it so while it loads again what the
// bundle needs. A memory warning meanwhile must not take the bundle from under the read.
TEST_F(ResourceMgrTest, AReadKeepsItsBundleWhileWhatItNeedsLoadsAgain) {
    ServeTopWithoutWhatItNeeds();
    // Ends the only hold on "art/top", but no sweep has run since, so the bundle is still loaded
    // when the read below finds it.
    owner.End();
    ResourceLoader::ReadSimpleRes<TextAsset>(nullptr, "Art/Top", Note());
    // Makes sure that the read really is waiting for a dependency at the moment of the forced
    // unload; otherwise the test would prove nothing.
    ASSERT_EQ(Item("art/middle").State(), LOADING);
    ResourceLoader::UnloadUnUseResources();
    ASSERT_TRUE(Answered(1));
    // The number is 1 because the PreReadBundle call in the helper took none.
    EXPECT_EQ(answers, Strings{"top#1"});
}

TEST_F(ResourceMgrTest, RefusedReadsNeverCallBackAndFailedOnesAnswerNone) {
    EXPECT_EQ(ResourceLoader::ReadSimpleRes<TextAsset>(owner, "Art/Top", Note()), 0) << "there is no index yet";
    content.Raw("video/intro.mp4", "frames").Text("Lost.txt", "lost").Text("Garbled.txt", "garbled");
    Serve();
    // Both files are spoiled only after the release is served, so the index still lists them. The
    // reads are accepted and fail later, in the load, rather than being refused at once.
    std::filesystem::remove(ResourceLoader::AssetBundleName2FilePath("lost"));
    Engine::File::Write(ResourceLoader::AssetBundleName2FilePath("garbled"), "not a bundle");

    const Testing::LogCapture log;
    EXPECT_EQ(ResourceLoader::ReadSimpleRes<TextAsset>(owner, "Nowhere", Note()), 0);
    // A read with nobody to answer is refused with an error, although the bundle itself exists.
    EXPECT_EQ(ResourceLoader::ReadAsset<TextAsset>(owner, "art/top", "Top", nullptr), 0);
    EXPECT_EQ(ResourceLoader::ReadSimpleRes<TextAsset>(owner, "Video/Intro.mp4", Note()), 0);
    EXPECT_EQ(log.Errors(),
              (Strings{"Read art/top, onReadFinished must not be nil", "current Bundle video/intro.mp4 Not Exit "}));
    // Refused, the read never answers: a warning says why, once a bundle.
    EXPECT_EQ(ResourceLoader::ReadSimpleResSync<TextAsset>(owner, "Nowhere", Note()), 0);
    // The second read of "Nowhere" since the capture began, but still one warning.
    EXPECT_EQ(log.Count("The bundle \"nowhere\" is in no version list"), 1);

    // The bundle is good but has no asset of that name. The synchronous read answers with its own
    // number, the others that fail answer with 0, as the expected list shows.
    const int id = ResourceLoader::ReadAssetSync<TextAsset>(owner, "art/top", "Other", Note());
    ResourceLoader::ReadAsset<TextAsset>(owner, "art/top", "Other", Note());
    ResourceLoader::ReadSimpleRes<TextAsset>(owner, "Lost", Note());
    ResourceLoader::ReadSimpleRes<TextAsset>(owner, "Garbled", Note());
    ASSERT_TRUE(Answered(4));
    EXPECT_EQ(answers, (Strings{fmt::format("none#{}", id), "none#0", "none#0", "none#0"}));
    // LOADED means here that the load has ended, not that there is a bundle: this one's file was
    // removed.
    EXPECT_EQ(Item("lost").State(), LOADED);
}

TEST_F(ResourceMgrTest, ListReadsThatCannotBeMadeAnswerNoneOnce) {
    const auto readAll = [this](const std::string& bundle, bool isSync) {
        const auto note = [this, bundle, isSync](std::string kind) {
            // Generic, because the two kinds of read hand over lists of different types; only the
            // size is noted.
            return [this, bundle, isSync, kind](const auto& all) {
                answers.push_back(fmt::format("{} {} {}:{}", kind, bundle, isSync ? "sync" : "async", all.size()));
            };
        };
        ResourceLoader::ReadSprites(owner, bundle, note("sprites"), isSync);
        ResourceLoader::ReadGameObjects(owner, bundle, note("templates"), isSync);
    };
    readAll("Art/Top", true);
    EXPECT_EQ(answers, (Strings{"sprites Art/Top sync:0", "templates Art/Top sync:0"})) << "there is no index yet";

    content.Raw("video/intro.mp4", "frames");
    Serve();
    answers.clear();
    for (const bool isSync : {true, false}) {
        readAll("FrameAnimation/Nowhere", isSync);
        readAll("Video/Intro.mp4", isSync);
    }
    // Has no callback, so it must add nothing to the answers checked below.
    ResourceLoader::ReadAssetArray<TextAsset>(owner, "art/top", nullptr);
    client.FramesAfterLoads(5);
    // The synchronous round runs first, so its four notes lead. Each read answers once with an
    // empty list, both for a bundle that is unknown and for a file that is listed but is no
    // bundle.
    EXPECT_EQ(answers, (Strings{"sprites FrameAnimation/Nowhere sync:0", "templates FrameAnimation/Nowhere sync:0",
                                "sprites Video/Intro.mp4 sync:0", "templates Video/Intro.mp4 sync:0",
                                "sprites FrameAnimation/Nowhere async:0", "templates FrameAnimation/Nowhere async:0",
                                "sprites Video/Intro.mp4 async:0", "templates Video/Intro.mp4 async:0"}));

    client.EnterGame();
    client.Lua().DoString(R"lua(
        local Loader = Hzn.Framework.Managers.ResourceLoader
        Heard = {}
        Loader.ReadSprites(nil, "FrameAnimation/Nowhere", function(list) Heard[#Heard + 1] = tostring(list) end, true)
        Loader.ReadSceneObjects(nil, "Prefabs/Nowhere", function(list) Heard[#Heard + 1] = tostring(list) end, false)
    )lua");
    // Lets the second read, which is not synchronous, answer as well.
    client.Frames(3);
    Testing::ExpectValues(client.Lua(), {{"table.concat(Heard, ',')", "nil,nil"}});
}

TEST_F(ResourceMgrTest, ABundleOfSeveralAssetsIsReadByPathWholeOrByItsMainAsset) {
    const Strings names = {"assets/resourcesassets/kit/a.obj", "assets/resourcesassets/kit/b.txt"};
    // Two assets share one bundle, so neither path gives the bundle's name by itself, as it does
    // for the single-file bundles in the other tests.
    content.Bundle("kit", Engine::BundleWriter("kit").AddText(names[0], "model").AddText(names[1], "notes"), names);
    Serve();
    // There is no bundle "kit/a"; the path has to lead to "kit" and to a.obj in it, without the
    // extension being given.
    ResourceLoader::ReadSimpleResSync<TextAsset>(owner, "Kit/A", Note());
    // An empty asset name asks for the main asset, which is b.txt here, the second of the two.
    ResourceLoader::ReadAsset<TextAsset>(owner, "kit", "", Note());
    ASSERT_TRUE(Answered(2));
    // Made only after the first two have answered, so that the notes keep a known order. This
    // answer carries no number, just how many assets there are.
    ResourceLoader::ReadAssetArray<TextAsset>(owner, "kit",
                                              [&](auto all) { answers.push_back(std::to_string(all.size())); });
    ASSERT_TRUE(Answered(3));
    EXPECT_EQ(answers, (Strings{"model#1", "notes#2", "2"}));
}

TEST_F(ResourceMgrTest, ReadsAbandonedAtAReturnToLoginCanBeMadeAgain) {
    Serve();
    client.EnterGame();
    ResourceLoader::ReadSimpleRes<TextAsset>(owner, "Art/Top", Note());
    // Comes while the load is in flight. The read must then stay silent even though its load still
    // runs to the end.
    GameFramework::EventDispatch::Instance().TriggerEvent(GameFramework::EventConst::RETURN_LOGIN);
    client.FramesAfterLoads(5);
    EXPECT_TRUE(answers.empty()) << "the abandoned load has ended by now";

    const int id = ResourceLoader::ReadSimpleResSync<TextAsset>(owner, "Art/Top", Note());
    // Checked with no frame in between: the abandoned load may leave nothing that a new
    // synchronous read would have to wait for.
    EXPECT_EQ(answers, Strings{fmt::format("top#{}", id)});
}

TEST_F(ResourceMgrTest, RebuildingTheIndexSilencesOldReadsAndLeavesTheirAssets) {
    Serve();
    std::shared_ptr<TextAsset> text;
    ResourceLoader::ReadSimpleResSync<TextAsset>(owner, "Art/Bottom", [&](auto asset, int) { text = asset; });
    ResourceLoader::ReadSimpleRes<TextAsset>(owner, "Art/Top", Note());
    // Rebuilds the index with one asset loaded and another read in flight. Only the read made
    // afterwards may answer.
    ResourceMgr::Instance()->InitMgr();
    const int id = ResourceLoader::ReadSimpleRes<TextAsset>(owner, "Art/Top", Note());
    ASSERT_TRUE(Answered(1));
    client.FramesAfterLoads(5);
    EXPECT_EQ(answers, Strings{fmt::format("top#{}", id)}) << "the old loads have ended by now";
    // The asset read before the rebuild must keep its content for those who still have it.
    EXPECT_EQ(text->Text(), "bottom");
}

TEST_F(ResourceMgrTest, AScriptsTableHoldsItsBundlesUntilItIsCollected) {
    Serve();
    client.EnterGame();
    // "Art/Top" is read with no owner, while the global table Owner holds "Art/Middle" and,
    // through it, "art/bottom". The text bundle has no sprites, so that callback gets nil.
    client.Lua().DoString(R"lua(
        Loader, Owner, Heard = Hzn.Framework.Managers.ResourceLoader, {}, {}
        Loader.PreReadBundle(nil, "Art/Top", function(bundle) Heard.bundle = bundle ~= nil end, true, true)
        Loader.AddLifeRef(Owner, "Art/Middle")
        Loader.ReadSprites(nil, "Art/Top", function(sprites) Heard.sprites = sprites == nil end, true)
        Loader.ReadUIList({{pkg = "A", path = "gui/a"}}, function() Heard.list = true end)
        Loader.ReadUI("A", "gui/a", function() Heard.later = true end, false)
    )lua");
    Testing::ExpectValues(client.Lua(),
                          {{"Heard.bundle, Heard.sprites, Heard.list, Heard.later", "true,true,true,nil"}});
    // A table is no bundle path; the script must get an error that names the method rather than a
    // hold on nothing.
    Testing::ExpectErrors(client.Lua(),
                          {{"Loader.AddLifeRef(Owner, {})",
                            "invalid arguments to method: Hzn.Framework.Managers.ResourceLoader.AddLifeRef"}});
    client.Frames(3);
    Testing::ExpectValues(client.Lua(), {{"Heard.later", "true"}});

    // Owner is still reachable, so a full collection leaves it alone. "art/top" had no holder and
    // goes; the chain below it stays.
    client.Lua().DoString("collectgarbage() Loader.UnloadUnUseResources()");
    EXPECT_EQ(Item("art/top").State(), UNLOADED);
    EXPECT_EQ(Item("art/bottom").State(), LOADED);
    // With its last reference cleared the table is collected, and its hold on the bundles ends
    // with it.
    client.Lua().DoString("Owner = nil collectgarbage() Loader.UnloadUnUseResources()");
    EXPECT_EQ(Item("art/bottom").State(), UNLOADED);
}

// A script reads under one table, or one scene object, for every unit that it places. Each holds the bundle once, as
// long as it lives, and two of them are two holders. A read in flight keeps the bundle too, so the checks wait for
// every answer: a thousand reads take as many frames as the loader threads need, which no count of frames bounds.
TEST_F(ResourceMgrTest, AScriptsTableOrObjectThatReadsAgainAndAgainHoldsItsBundleOnce) {
    Serve();
    client.EnterGame();
    // 500 rounds with two reads each make the 1000 answers waited for below. The table also asks
    // to hold the bundle outright, which must not count as one more holder.
    client.Lua().DoString(R"lua(
        Loader, Owner, Root = Hzn.Framework.Managers.ResourceLoader, {}, Engine.SceneObject.New("root")
        Answers = 0
        for _ = 1, 500 do
            Loader.ReadTextAssetForLua(Owner, "Art/Bottom", function() Answers = Answers + 1 end)
            Loader.ReadTextAssetForLua(Root, "Art/Bottom", function() Answers = Answers + 1 end)
            Loader.AddLifeRef(Owner, "Art/Bottom")
        end
    )lua");
    ASSERT_TRUE(client.RunUntilLoaded([&] { return Testing::Evaluate(client.Lua(), "Answers") == "1000"; }));
    // One reference for the table and one for the scene object, whatever the number of reads.
    EXPECT_EQ(Item("art/bottom").LifeRefCount(), 2u);
    client.Lua().DoString("Owner = nil collectgarbage() Loader.UnloadUnUseResources()");
    EXPECT_EQ(Item("art/bottom").State(), LOADED) << "the object still holds it";
    client.Lua().DoString("Engine.SceneObject.Destroy(Root) Root = nil");
    // Runs a frame after Destroy before asking for the unload, so that the object's end has taken
    // effect.
    client.Frames(1);
    client.Lua().DoString("Loader.UnloadUnUseResources()");
    EXPECT_EQ(Item("art/bottom").State(), UNLOADED);
}

TEST_F(ResourceMgrTest, ResourceIdsBecomePathsOnceTheTableIsIn) {
    using namespace GameFramework;
    const auto paths = PathConverterManager::Instance();
    // With no table loaded an id gives an empty path, not an error.
    EXPECT_EQ(paths->GetResourceFullPath(1), "");

    using Map = Data::RResource_config::Map;
    // Only row 1 can give a path. The second field of rows 2 and 3 leads to no folder, with ~0u as
    // the largest value it can take, and row 4 has no name.
    Data::MSPConfigManager::MspConfigs().resource_config.dic = std::make_shared<Map>(
        Map{{1, {1, 24, "tile_a", "tiles"}}, {2, {2, 13, "gap", ""}}, {3, {3, ~0u, "far", ""}}, {4, {4, 24, "", ""}}});
    paths->InitData("resource_config");
    EXPECT_EQ(paths->GetResourceFullPath(1), "Prefabs/Model/World/map/tile_a");
    EXPECT_EQ(paths->GetBundleName(1), "tiles");
    const Testing::LogCapture log;
    for (const int id : {2, 3, 4, 5}) EXPECT_EQ(paths->GetResourceFullPath(id), "") << id;
    // A missing row comes back as a default one with id 0.
    EXPECT_EQ(paths->GetResourceCfg(5).id, 0u);
    // Rows 2 to 4 exist, so they give empty paths without a complaint. Id 5 is asked for twice
    // above, yet a single error is logged.
    EXPECT_EQ(log.Errors(), Strings{"not exist resourceCfg:5"});
}

TEST(AssetDependentRunTimeTool, FollowsCyclesOnceAndRefusesNumbersThatAreNoNodes) {
    const auto pair = &StringInt::Create;
    // Nodes are numbered by their place in dependentTree, 0 to 4. "p" needs itself, and p, q and r
    // form a cycle; "broken" points at -1, "outside" claims node 99, and node 4 has no name in
    // treeNodeIndex.
    const AssetDependenciesTreeBinary record{
        .dependentTree = {{"p", {1, 2, 0}}, {"q", {2}}, {"r", {0}}, {"broken", {-1}}, {"nameless", {}}},
        .resourceIndex = {pair("knight", 1), pair("ghost", 4)},
        .treeNodeIndex = {pair("p", 0), pair("q", 1), pair("r", 2), pair("broken", 3), pair("outside", 99)},
        .localResourceMap = {pair("a/b", 0), pair("a/b", 2), pair("a/c", 4), pair("a/d", 99)},
    };
    AssetDependentRunTimeTool index;
    index.setAssetDependent(GameFramework::Data::Serialize(record), DepotType::All);

    // The asked-for bundle comes first, then what it needs, each once. From "r" the walk goes to
    // node 0, "p", and on to "q", then meets only nodes it has seen.
    EXPECT_EQ(index.GetAllDependencies("p"), (Strings{"p", "q", "r"}));
    EXPECT_EQ(index.GetAllDependencies("r"), (Strings{"r", "p", "q"}));
    // The answer is refused as a whole, not returned as a shorter list: for "broken" because of
    // what it points at, for "outside" because of its own number.
    for (const char* name : {"broken", "outside", "unknown"}) EXPECT_FALSE(index.GetAllDependencies(name)) << name;
    // The path is listed twice, for nodes 0 and 2, and the later entry counts.
    EXPECT_EQ(index.GetResBundleNameByAssetName("a/b"), "r");
    // One path leads to the nameless node and the other to no node at all. Joining the two answers
    // checks in one step that both are empty.
    EXPECT_EQ(index.GetResBundleNameByAssetName("a/c") + index.GetResBundleNameByAssetName("a/d"), "");
    EXPECT_EQ(index.GetResBundleNameByAsset("knight"), "q");
    // The number given is a node's number: 1 is "q", and 4 is the node without a name.
    EXPECT_EQ(index.GetBundleNameByResourceId(1), "q");
    EXPECT_EQ(index.GetBundleNameByResourceId(4), "");
    // Starts at a valid node number so that the reset to -1 can be seen.
    std::int32_t node = 0;
    EXPECT_EQ(index.GetBundleName("outside", node), "");
    EXPECT_EQ(node, -1);
}

TEST(AssetDependentRunTimeTool, AnIndexWithANameTooLongToTableIsRefusedAndTheOldOneStays) {
    const auto pair = &StringInt::Create;
    const AssetDependenciesTreeBinary good{
        .dependentTree = {{"p", {1}}, {"q", {}}},
        .resourceIndex = {pair("knight", 1)},
        .treeNodeIndex = {pair("p", 0), pair("q", 1)},
        .localResourceMap = {pair("a/b", 0)},
    };
    // One byte over the limit that NameTable accepts.
    const std::string tooLong(Core::NameTable<std::int32_t>::kLongestText + 1, 'n');
    AssetDependenciesTreeBinary longBundle = good, longPath = good;
    longBundle.dependentTree = {{"x", {}}, {tooLong, {}}};
    // The long name comes second, after "x", so an index that was changed in place would already
    // have taken something from the bad record.
    longBundle.treeNodeIndex = {pair("x", 0), pair(tooLong, 1)};
    longPath.dependentTree = {{"y", {}}, {"z", {}}};
    longPath.treeNodeIndex = {pair("y", 0), pair("z", 1)};
    // The bundle names "y" and "z" are fine here; only an asset path is too long, so the refusal
    // has to cover that table as well.
    longPath.localResourceMap = {pair(tooLong, 0)};

    for (const AssetDependenciesTreeBinary* damaged : {&longBundle, &longPath}) {
        AssetDependentRunTimeTool index;
        index.setAssetDependent(GameFramework::Data::Serialize(good), DepotType::All);
        // The caller sees a RecordError, not the std::length_error that the name table itself
        // throws.
        EXPECT_THROW(index.setAssetDependent(GameFramework::Data::Serialize(*damaged), DepotType::All),
                     GameFramework::Data::RecordError);
        // Every kind of lookup must still answer from the first record, so the tables have to
        // change together or not at all.
        EXPECT_EQ(index.GetAllDependencies("p"), (Strings{"p", "q"}));
        EXPECT_EQ(index.GetBundleNameByResourceId(1), "q");
        EXPECT_EQ(index.GetResBundleNameByAssetName("a/b"), "p");
        EXPECT_EQ(index.GetResBundleNameByAsset("knight"), "q");
        // No "x", "y" or "z" may have slipped in. The first entry is not from the record; the
        // index lists it beside the record's own bundles.
        EXPECT_EQ(index.GetAllAssetBundles(), (Strings{"allassetdependentbundlename", "p", "q"}));
    }
}

}  // namespace
}  // namespace Hzn::Framework::Managers
