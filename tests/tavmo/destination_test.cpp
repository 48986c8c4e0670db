// Destinations, the command line and the list of files to send.
#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "tavmo/arguments.h"
#include "tavmo/remote_url.h"
#include "tavmo/upload_list.h"

namespace qm::tavmo {
namespace {

using test::TempDir;
using test::WriteBytes;

TEST(RemoteFolderTest, DestinationsBecomeEncodedFolderUrls) {
    struct Row {
        const char* text;
        Scheme scheme;
        const char* url;
    };
    for (const Row& row : {
             Row{"ftp://example.jp/public_html/日記", Scheme::Ftp,
                 "ftp://example.jp/public_html/%e6%97%a5%e8%a8%98/"},
             Row{"  sftp://example.jp  ", Scheme::Sftp, "sftp://example.jp/"},
             // TLS is asked for on the ordinary port.
             Row{"FTPS://example.jp/www/", Scheme::Ftps, "ftp://example.jp/www/"},
             Row{"file:///srv/www", Scheme::File, "file:///srv/www/"},
         }) {
        auto folder = ParseRemoteFolder(row.text);
        ASSERT_TRUE(folder.has_value()) << row.text;
        EXPECT_EQ(folder->scheme, row.scheme) << row.text;
        EXPECT_EQ(folder->url, row.url);
    }
    auto local = ParseRemoteFolder("/srv/www/日記 2026");
    ASSERT_TRUE(local.has_value());
    EXPECT_EQ(local->scheme, Scheme::File);
    EXPECT_EQ(DecodedPath(local->url), "/srv/www/日記 2026/");
    EXPECT_EQ(DecodedPath(FileUrl(*ParseRemoteFolder("ftp://example.jp/日記"), "a b.html")),
              "/日記/a b.html");

    for (const char* text : {"", "http://example.jp/", "example.jp/www", "ftp://",
                             "ftp://example.jp/www/?x=1", "ftp://example.jp/a\nb"}) {
        EXPECT_FALSE(ParseRemoteFolder(text).has_value()) << text;
    }
    const std::string shown = DisplayUrl("ftp://taro:himitsu@example.jp/www/");
    EXPECT_EQ(shown.find("himitsu"), std::string::npos) << shown;
    EXPECT_NE(shown.find("example.jp"), std::string::npos) << shown;
}

TEST(RemoteFolderTest, ImageFolderIsRelativeAbsoluteOrItsOwnUrl) {
    const RemoteFolder pages = *ParseRemoteFolder("ftp://example.jp/www/diary/");
    for (const auto& [setting, url] : std::vector<std::pair<const char*, const char*>>{
             {"", "ftp://example.jp/www/diary/"},
             {"img", "ftp://example.jp/www/diary/img/"},
             {"写真/", "ftp://example.jp/www/diary/%e5%86%99%e7%9c%9f/"},
             {"/images", "ftp://example.jp/images/"},
             {"ftps://img.example.jp/pics", "ftp://img.example.jp/pics/"}}) {
        EXPECT_EQ(ResolveImageFolder(pages, setting)->url, url) << setting;
    }
    EXPECT_EQ(ResolveImageFolder(pages, "ftps://img.example.jp/")->scheme, Scheme::Ftps);
}

TEST(RemoteFolderTest, CommandPathsForRenamingOnTheServer) {
    EXPECT_EQ(FtpCommandPath("/pub/日記.html"), "pub/日記.html");
    EXPECT_EQ(FtpCommandPath("//var/www/a.html"), "/var/www/a.html");
    EXPECT_EQ(SftpCommandPath("/var/www/日記 1.html"), "\"/var/www/日記 1.html\"");
    EXPECT_EQ(SftpCommandPath("/~/www/a.html"), "\"www/a.html\"");
    EXPECT_EQ(SftpCommandPath("/w/say \"hi\\\".html"), "\"/w/say \\\"hi\\\\\\\".html\"");
}

TEST(ArgumentsTest, FilesOptionsAndSettings) {
    auto upload = ParseArguments({"/home/taro/日記 1.html", "--batch", "/tmp/a.jpg"});
    ASSERT_TRUE(upload.ok);
    EXPECT_EQ(upload.arguments.mode, Arguments::Mode::Upload);
    EXPECT_TRUE(upload.arguments.batch);
    EXPECT_EQ(upload.arguments.files,
              (std::vector<std::string>{"/home/taro/日記 1.html", "/tmp/a.jpg"}));
    EXPECT_EQ(ParseArguments({"--", "-odd name.html"}).arguments.files,
              std::vector<std::string>{"-odd name.html"});

    EXPECT_EQ(ParseArguments({"/SET"}).arguments.mode, Arguments::Mode::Settings);
    EXPECT_EQ(ParseArguments({}).arguments.mode, Arguments::Mode::Settings);
    EXPECT_EQ(ParseArguments({"/?"}).arguments.mode, Arguments::Mode::Help);

    auto unknown = ParseArguments({"a.html", "--fast"});
    EXPECT_FALSE(unknown.ok);
    EXPECT_NE(unknown.error.find("--fast"), std::string::npos);
    EXPECT_FALSE(ParseArguments({"/set", "a.html"}).ok);
}

TEST(UploadListTest, ImagesByExtensionGoFirstOncePerPathAndAFolderIsNoFile) {
    TempDir dir;
    for (const char* name : {"page.html", "a.JPG", "b.jpeg", "c.webp", "d.svg", "e.txt"}) {
        WriteBytes(dir / name, name);
    }
    const RemoteFolder www = *ParseRemoteFolder("ftp://example.jp/www/");
    auto items = PlanUploads({dir / "page.html", dir / "a.JPG", dir / "e.txt", dir / "b.jpeg",
                              dir / "page.html", dir / "c.webp", dir / "d.svg", dir.dir()},
                             www, www);
    std::vector<std::string> names;
    for (const auto& item : items) names.push_back(item.name);
    names.pop_back();
    EXPECT_EQ(names, (std::vector<std::string>{"a.JPG", "b.jpeg", "c.webp", "d.svg", "page.html",
                                               "e.txt"}));
    EXPECT_EQ(items.back().state, UploadItem::State::Missing);
    EXPECT_FALSE(IsImageName("photo.jpg.html") || IsImageName("png"));
    EXPECT_TRUE(IsImageName("x.Bmp"));
}

TEST(UploadListTest, UnusableDestinationIsRefusedWithoutShowingThePassword) {
    UploadSettings settings;
    settings.destination = "ftp://user:himitsu@example.jp:bad/";
    auto bad = PrepareUpload(settings, {"/tmp/a.html"});
    EXPECT_EQ(bad.uploader, nullptr);
    EXPECT_NE(bad.error, "");
    EXPECT_EQ(bad.error.find("himitsu"), std::string::npos) << bad.error;
}

}  // namespace
}  // namespace qm::tavmo
