#include <gtest/gtest.h>

#include "client/platform/photos/HttpRequest.h"
#include "client/platform/photos/PhonePictureHelper.h"
#include "client/platform/photos/PictureDownload.h"
#include "client/platform/sdk/SDKAgent.h"
#include "engine/base/File.h"
#include "engine/graphics/ImageTexture.h"
#include "engine/script/LuaState.h"
#include "engine/system/Device.h"
#include "engine/system/Image.h"
#include "engine/system/WebRequest.h"
#include "tests/support/client/TestClient.h"
#include "tests/support/common/LogCapture.h"
#include "tools/standins/device/Phone.h"
#include "tools/standins/device/PictureService.h"

namespace GameFramework {
namespace {

using namespace Engine;
using namespace Tool::PhonePictureHelper;
using StandIns::HttpResponse;

class PicturesTest : public testing::Test {
protected:
    PicturesTest() {
        client.EnterGame();
        Device::SetProfile(DeviceProfile::Ios);
        phone.Define();
    }

    // One frame runs before the count of running requests is first looked at. A failed ASSERT_TRUE
    // leaves just this method, so the caller goes on and reads whatever was heard so far, though
    // the test is marked as failed.
    void Settle() {
        client.Frames(1);
        ASSERT_TRUE(client.RunUntil([] { return WebRequest::RunningCount() == 0; }, 1'000'000));
    }

    /// Runs a call of `LuaHelper` that ends in the callback `Done`, and gives what that heard.
    std::string Call(const std::string& call) {
        // Doubled braces come out as single ones in the Lua text. Braces inside `call` are not
        // formatted again, so the {} in `pick` reaches Lua as an empty table. Done joins its
        // values with a bar, so 0, an empty text and a path are heard as "0||path"; "nothing"
        // remains if Done never ran.
        client.Lua().DoString(fmt::format(R"(
            local heard = "nothing"
            function Heard() return heard end
            local function Done(...) heard = table.concat({{...}}, "|") end
            local Api, Remote = "{}", "{}"
            local Gallery = GameFramework.Tool.PhonePictureHelper.PICK_TYPE.GALLERY
            GameFramework.Tool.LuaHelper.{})",
                                          service.Url(), service.PictureUrl(7), call));
        Settle();
        return client.Lua().Call("Heard", {})->front().ToText();
    }

    StandIns::Phone phone;
    StandIns::PictureService service;
    Testing::TestClient client;
    // Members are built in the order of their declaration, so the persistent folder is asked for
    // after the client is built but before the constructor's body enters the game and sets the
    // profile.
    const std::string folder = Device::PersistentFolder() + "/DCIM/Camera/7/";
    const std::string pick = "PickPhonePicture(7, 'me', Gallery, {}, 64, 64, Done)";
};

TEST_F(PicturesTest, AnAvatarIsPickedUploadedInTwoRequestsAndFetchedOnce) {
    const Testing::LogCapture log;
    EXPECT_EQ(Call(pick), "0||file://" + folder + "me_picked.png");
    EXPECT_EQ(Call("UploadPhonePicture(Api, 7, 'me', Done)"), "200|ok");
    EXPECT_EQ(service.Requests().size(), 2u);
    EXPECT_FALSE(log.Contains("ticket"));

    // The first pass fetches the picture, which makes three requests with the upload's two. The
    // second must give the same path from the stored file, so the count stays at three.
    for (int twice = 0; twice < 2; ++twice) {
        EXPECT_EQ(Call("LoadCustomHeaderIcon(7, 12, Remote, Done)"), "file://" + folder + "12.png");
        EXPECT_EQ(service.Requests().size(), 3u);
    }
    // The stored copy has the 64 by 64 size that was given when the picture was picked.
    const auto copy = Image::Decode(*File::ReadBytes(folder + "12.png"));
    EXPECT_EQ(Vector2Int(copy->width, copy->height), Vector2Int(64, 64));
}

TEST_F(PicturesTest, EveryFailureReachesTheCallback) {
    // Nothing has been picked yet, so there is no file to upload and the message stays empty.
    EXPECT_EQ(Call("UploadPhonePicture(Api, 7, 'me', Done)"), "-1|");
    EXPECT_EQ(Call("LoadPhonePicture(7, 'me', Remote, Done)"), "");
    EXPECT_EQ(Call("PickPhonePicture(7, '../me', Gallery, {}, 64, 64, Done)"), "-1|bad file name|");
    // A real file is put one level above the player's folder, so the empty answer comes from
    // refusing the name and not from a file that is absent.
    File::Write(folder + "../secret.png", "x");
    EXPECT_EQ(Call("LoadPhonePicture(7, '../secret', Remote, Done)"), "");

    // Only the web is asked for another player's picture, and only the publisher's service for an upload.
    const size_t requests = service.Requests().size();
    const std::string local = Device::PersistentFolder() + "/local.png";
    File::Write(local, Image{2, 2, Bytes(16, 255)}.EncodePng());
    for (const std::string& address : {"file://" + local, local, "FILE://" + local}) {
        EXPECT_EQ(Call(fmt::format("LoadPhonePicture(7, 'them', '{}', Done)", address)), "") << address;
        EXPECT_FALSE(std::filesystem::exists(folder + "them.png"));
        EXPECT_EQ(Call(fmt::format("UploadPhonePicture('file://{}/', 7, 'me', Done)", Device::PersistentFolder())),
                  "-1|not a web address");
    }
    // A picture that would fill the memory is refused once it passes the limit, wherever it comes from.
    for (const std::int64_t padding : {std::int64_t{0}, PictureDownload::kLargestPicture}) {
        // A padding of 0 is the control and must load. With kLargestPicture zero bytes behind it,
        // the body passes the limit by the length of the PNG itself.
        service.Route("/padded", [padding](const auto&) {
            std::string png(AsText(Image{2, 2, Bytes(16, 255)}.EncodePng()));
            return HttpResponse::Text(png + std::string(padding, '\0'));
        });
        const std::string url = service.Url("/padded");
        // The padding is part of the file name, so the second pass cannot be answered by the
        // picture the first one stored.
        const std::string call = fmt::format("LoadPhonePicture(7, 'padded{}', '{}', Done)", padding, url);
        EXPECT_EQ(Call(call).empty(), padding > 0) << padding;
    }
    // Nor is a picture decoded whose header claims more pixels than an avatar needs.
    for (const int side : {PictureDownload::kLargestSide, PictureDownload::kLargestSide + 1}) {
        // The picture is a single row of `side` pixels at four bytes each: exactly kLargestSide
        // still loads, and one pixel more is refused.
        service.Route("/wide", [side](const auto&) {
            return HttpResponse::Text(std::string(AsText(Image{side, 1, Bytes(side * 4, 255)}.EncodePng())));
        });
        const std::string call = fmt::format("LoadPhonePicture(7, 'wide{}', '{}', Done)", side, service.Url("/wide"));
        EXPECT_EQ(Call(call).empty(), side > PictureDownload::kLargestSide) << side;
    }
    // No frame runs between this call and the check, so a refused address must be answered before
    // the call returns.
    std::optional<int> shared;
    Agent::SDKAgent::Instance().ZEBNetworkPhotoShare(Agent::SharePlatformType::Line, "file://" + local,
                                                     [&](int code, std::string) { shared = code; });
    EXPECT_EQ(shared, 2);
    // The two padded and the two wide pictures make the four. The file addresses, refused uploads
    // and refused share must add none.
    EXPECT_EQ(service.Requests().size(), requests + 4);

    // A picture has to be there first, or the upload would end in the "-1|" seen at the top and
    // never get as far as the missing token.
    Call(pick);
    service.Route("/v2/", [](const auto&) { return HttpResponse::Json(R"({"status":0,"message":"","data":""})"); });
    EXPECT_EQ(Call("UploadPhonePicture(Api .. 'v2/', 7, 'me', Done)"), "-1|no token");

    phone.cancelsPicker = true;
    EXPECT_EQ(Call(pick), "-1|tex2D = null|");
    phone.pickerPermission = "Denied";
    EXPECT_EQ(Call(pick), "-1|tex2D = null|");
}

TEST_F(PicturesTest, AServerThatGoesSilentFailsTheFetch) {
    // The limit is set through a static call and outlasts this test, so the last line sets it to
    // 30 for the tests that follow.
    PictureDownload::SetSilenceLimit(0.3f);
    service.Route("/silent", [](const auto&) { return HttpResponse::Text("never sent"); });
    service.AddFault({.kind = StandIns::HttpFault::Kind::Stall, .pathContains = "/silent"});
    EXPECT_EQ(Call(fmt::format("LoadPhonePicture(7, 'silent', '{}', Done)", service.Url("/silent"))), "");

    std::optional<int> shared;
    Agent::SDKAgent::Instance().ZEBNetworkPhotoShare(Agent::SharePlatformType::Line, service.Url("/silent"),
                                                     [&](int code, std::string) { shared = code; });
    // Unlike a refused file address, this one is really requested, so the callback comes only
    // after the silence limit has run out.
    Settle();
    EXPECT_EQ(shared, 2);
    PictureDownload::SetSilenceLimit(30);
}

TEST_F(PicturesTest, AReplyIsUnpackedAsFarAsItGoes) {
    // The service sends back the body it was given, so each case below writes its own reply.
    service.Route("/echo", [](const StandIns::HttpRequest& request) { return HttpResponse::Json(request.body); });
    const auto post = [&](const std::string& path, std::string_view body) {
        std::string heard;
        HttpRequest::Post("tag", service.Url(path), Bytes(body.begin(), body.end()),
                          [&](std::string id, int status, std::string msg, std::string data) {
                              heard = fmt::format("{} {} {} {}", id, status, msg, data);
                          });
        // The callback writes to the local `heard`, so the request must be over before this lambda
        // returns.
        Settle();
        return heard;
    };
    const std::string_view whole = R"({"status":0,"message":"ok","data":"x"})";
    EXPECT_EQ(post("/echo", whole), "tag 0 ok x");
    // Data that is no text is left empty, while the status and message read before it are kept.
    EXPECT_EQ(post("/echo", R"({"status":5,"message":"ok","data":{}})"), "tag 5 ok ");
    // Without a message the unpacking stops there, so the data behind it is not given either.
    EXPECT_EQ(post("/echo", R"({"status":5,"data":"x"})"), "tag 5  ");
    // A body that is no JSON leaves the HTTP status, here 200, in place of the reply's own.
    EXPECT_EQ(post("/echo", "<html>"), "tag 200  ");
    EXPECT_TRUE(post("/nowhere", whole).starts_with("tag 404 "));
    // 2 << 20 makes a message of 2,097,152 letters. The JSON is well formed, so its length alone
    // makes it fail.
    const std::string endless = R"({"status":0,"message":")" + std::string(2 << 20, 'x') + R"(","data":"x"})";
    EXPECT_TRUE(post("/echo", endless).starts_with("tag -1 ")) << "longer than any reply needs";
    service.AddFault({.kind = StandIns::HttpFault::Kind::Cut, .afterBytes = 4});
    EXPECT_TRUE(post("/echo", whole).starts_with("tag -1 "));
    // This comes last because the stopped service can answer no further case.
    service.Stop();
    EXPECT_TRUE(post("/echo", whole).starts_with("tag -1 "));
}

TEST(PicturePixelsTest, FillingKeepsTheMiddleAndClippingFollowsTheBits) {
    // Red holds a pixel's column and green its row, so a colour read later tells where the pixel
    // came from.
    const auto ramp = [](int width, int height) {
        auto picture = std::make_shared<ImageTexture>(width, height);
        for (int i = 0; i < width * height; ++i) {
            picture->SetPixel(i % width, i / width, {float(i % width) / 255, float(i / width) / 255, 0, 1});
        }
        return picture;
    };
    const auto wide = ramp(200, 100);
    // The height already fits, so 200 - 100 = 100 columns must go, 50 from each side. Column 0
    // then shows the old column 50, and column 99 the old 149.
    ASSERT_TRUE(FillPicture(wide, 100, 100, Color()));
    EXPECT_EQ(wide->ToImage().At(0, 0), (Image::Pixel{50, 0, 0, 255}));
    EXPECT_EQ(wide->ToImage().At(99, 99), (Image::Pixel{149, 99, 0, 255}));
    // The picture now has the size asked for, so there is nothing to do and the answer is false.
    EXPECT_FALSE(FillPicture(wide, 100, 100, Color()));
    EXPECT_TRUE(FillPicture(ramp(4, 4), 1, 1, Color()));

    const auto row = ramp(3, 1);
    // The top bits of 0xA0000000 are 1, 0, 1. Read from the highest bit down, they keep pixels 0
    // and 2 and make pixel 1 transparent.
    ClipPicture(row, {0xA0000000, 0});
    EXPECT_EQ(Vector3(row->Pixel(0, 0).a, row->Pixel(1, 0).a, row->Pixel(2, 0).a), Vector3(1, 0, 1));
}

}  // namespace
}  // namespace GameFramework
