/*
 * Sends HTTP requests to a local server and compares what the client reports with what the server
 * received. A test first tells the server how to answer a path, then sends, mostly through Fetch,
 * which runs frames until the task is done. The server lists requests in order of arrival, so
 * checks by index depend on the order of the calls.
 */
#include "engine/web/web.h"

#include "engine/render/image.h"
#include "engine/storage/files.h"
#include "support/engine_test.h"
#include "support/loopback_server.h"

namespace Engine {
namespace {

using Result = WebResponse::Result;

class WebRequests : public Testing::EngineTest {
protected:
    // A request must not finish inside Send, even when its address is refused, so callers can
    // count on the answer coming later.
    WebResponse Fetch(WebRequest request) {
        const Task<WebResponse> task = Web::Send(std::move(request));
        EXPECT_FALSE(task.IsDone());
        EXPECT_TRUE(RunUntil([&] { return task.IsDone(); }));
        return task.Result();
    }

    void Redirect(const std::string& path, const std::string& target) {
        server.On(path, {.status = 302, .headers = {{"Location", target}}});
    }

    Testing::LoopbackServer server;
};

TEST_F(WebRequests, CarryTheirMethodBodyAndHeaders) {
    server.On("/", {.body = "fine"});
    EXPECT_EQ(Fetch(WebRequest::PostForm(server.Url("/"), {{"name", "a&b =ñ+"}, {"n", "1"}})).body, "fine");
    EXPECT_TRUE(Fetch(WebRequest::Post(server.Url("/"), "{}", "application/json")).ok());
    EXPECT_EQ(Fetch(WebRequest::Head(server.Url("/"))).body, "");
    EXPECT_EQ(Web::SendAndWait(WebRequest::Get(server.Url("/"))).body, "fine");

    const auto seen = server.Requests();
    ASSERT_EQ(seen.size(), 4u);
    // In a form & and + have meanings of their own, so the value comes back whole only if they
    // were escaped.
    EXPECT_EQ(seen[0].Parameter("name"), "a&b =ñ+");
    EXPECT_EQ(seen[1].body, "{}");
    EXPECT_EQ(seen[1].Header("Content-Type"), "application/json");
    EXPECT_EQ(seen[2].method, "HEAD");
    // %26 becomes & and + a space, while %zz and the %4 before another % are not pairs of hex
    // digits and stay as they are.
    EXPECT_EQ(Web::Unescape("a%26b+%zz%4%41"), "a&b %zz%4A");
}

TEST_F(WebRequests, FailuresAreToldApart) {
    Files::Replace(scratchDir() / "secret", "secret");
    const std::string localFile = "file://" + (scratchDir() / "secret").string();
    Redirect("/to-file", localFile);
    server.On("/stall", {.held = true});
    server.On("/text", {.body = std::string(100, 'x')});

    // A local file is refused both directly and by way of a redirect. A header value with a line
    // break is refused because the rest of it would become a header of its own. The held reply is
    // ended by the stall limit and by the total limit, each tried alone. The text of 100 bytes is
    // one over the limit of 99.
    const std::pair<WebRequest, Result> cases[] = {
        {WebRequest::Get(localFile), Result::ConnectionError},
        {WebRequest::Get(server.Url("/to-file")), Result::ConnectionError},
        {WebRequest::Get("/no/host"), Result::ConnectionError},
        {WebRequest::Get(server.Url("/text")).SetHeader("Authorization", "a\r\nX: b"), Result::ConnectionError},
        {{.url = server.Url("/stall"), .stallSeconds = 0.05f}, Result::ConnectionError},
        {{.url = server.Url("/stall"), .timeoutSeconds = 0.05f}, Result::ConnectionError},
        {WebRequest::Get(server.Url("/missing")), Result::ProtocolError},
        {{.url = server.Url("/text"), .maxBytes = 99}, Result::DataError},
        {WebRequest::GetImage(server.Url("/text")), Result::DataError},
    };
    for (const auto& [request, result] : cases) {
        const WebResponse response = Fetch(request);
        EXPECT_EQ(response.result, result) << request.url << ": " << response.error;
        EXPECT_NE(response.error, "");
        EXPECT_NE(response.body, "secret");
    }
}

TEST_F(WebRequests, AuthorizationStaysWithItsHost) {
    server.On("/end", {.body = "fine"});
    Redirect("/same", server.Url("/end"));
    // The same server under the name localhost counts as another host, so the header must not go
    // along.
    Redirect("/other", fmt::format("http://localhost:{}/end", server.port()));
    for (const char* path : {"/same", "/other"}) {
        EXPECT_TRUE(Fetch(WebRequest::Get(server.Url(path)).SetHeader("Authorization", "Bearer t")).ok());
    }
    EXPECT_EQ(server.Requests("/end").at(0).Header("Authorization"), "Bearer t");
    EXPECT_EQ(server.Requests("/end").at(1).Header("Authorization"), "");
}

TEST_F(WebRequests, DownloadImagesAndWholeFilesOnly) {
    ASSERT_TRUE(Image(3, 2, Color::white).SavePng(scratchDir() / "a.png"));
    const std::string png = *Files::Read(scratchDir() / "a.png");
    server.On("/a.png", {.body = png});
    const WebResponse picture = Fetch(WebRequest::GetImage(server.Url("/a.png")));
    ASSERT_TRUE(picture.image);
    EXPECT_EQ(picture.image->size(), IVec2(3, 2));
    ASSERT_TRUE(Image(Image::largestSide + 1, 2).SavePng(scratchDir() / "wide.png"));
    server.On("/wide.png", {.body = *Files::Read(scratchDir() / "wide.png")});
    EXPECT_EQ(Fetch(WebRequest::GetImage(server.Url("/wide.png"))).error,
              "The reply is a PNG image of 4097 x 2 pixels, too large: its sides may be at most 4096");

    EXPECT_FALSE(Fetch(WebRequest::GetFile(server.Url("/missing"), DataFolder() / "copy")).ok());
    // Neither the file nor a part of it.
    for (const auto& entry : std::filesystem::directory_iterator(DataFolder()))
        EXPECT_FALSE(entry.path().filename().string().starts_with("copy")) << entry.path();
    EXPECT_EQ(Fetch(WebRequest::GetFile(server.Url("/a.png"), DataFolder() / "copy")).downloadedBytes, png.size());
    EXPECT_EQ(Files::Read(DataFolder() / "copy"), png);
}

TEST_F(WebRequests, EndWithTheirTokenOrTheRuntime) {
    server.On("/stall", {.held = true});
    CancellationSource source;
    // A cancelled token still yields a result, a ConnectionError, after the next step. A request
    // still open when the runtime restarts has its task cancelled instead.
    const auto cancelled = Web::Send(WebRequest::Get(server.Url("/stall")), source.token());
    const auto abandoned = Web::Send(WebRequest::Get(server.Url("/stall")));
    source.Cancel();
    Step();
    EXPECT_EQ(cancelled.Result().result, Result::ConnectionError);
    Restart();
    EXPECT_TRUE(abandoned.IsCancelled());
}

}  // namespace
}  // namespace Engine
