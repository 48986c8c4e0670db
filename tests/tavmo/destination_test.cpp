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

TEST(RemoteFolderTest, FolderUrlsAreEncodedAndEndInSlash) {
    auto ftp = ParseRemoteFolder("ftp://example.jp/public_html/日記");
    ASSERT_TRUE(ftp.has_value());
    EXPECT_EQ(ftp->scheme, Scheme::Ftp);
    EXPECT_EQ(ftp->url, "ftp://example.jp/public_html/%e6%97%a5%e8%a8%98/");
    EXPECT_EQ(DecodedPath(FileUrl(*ftp, "a b.html")), "/public_html/日記/a b.html");

    auto host = ParseRemoteFolder("  sftp://example.jp  ");
    ASSERT_TRUE(host.has_value());
    EXPECT_EQ(host->scheme, Scheme::Sftp);
    EXPECT_EQ(host->url, "sftp://example.jp/");
}

TEST(RemoteFolderTest, FtpsAsksForTlsOnTheOrdinaryPort) {
    auto ftps = ParseRemoteFolder("FTPS://example.jp/www/");
    ASSERT_TRUE(ftps.has_value());
    EXPECT_EQ(ftps->scheme, Scheme::Ftps);
    EXPECT_EQ(ftps->url, "ftp://example.jp/www/");
}

TEST(RemoteFolderTest, PlainFolderPathIsALocalFolder) {
    auto local = ParseRemoteFolder("/srv/www/日記 2026");
    ASSERT_TRUE(local.has_value());
    EXPECT_EQ(local->scheme, Scheme::File);
    EXPECT_EQ(DecodedPath(local->url), "/srv/www/日記 2026/");
    auto url = ParseRemoteFolder("file:///srv/www");
    ASSERT_TRUE(url.has_value());
    EXPECT_EQ(url->url, "file:///srv/www/");
}

TEST(RemoteFolderTest, UnusableDestinationsAreRefused) {
    for (const char* text : {"", "http://example.jp/", "example.jp/www", "ftp://",
                             "ftp://example.jp/www/?x=1", "ftp://example.jp/a\nb"}) {
        EXPECT_FALSE(ParseRemoteFolder(text).has_value()) << text;
    }
}

TEST(RemoteFolderTest, ImageFolderIsRelativeAbsoluteOrItsOwnUrl) {
    auto pages = *ParseRemoteFolder("ftp://example.jp/www/diary/");
    EXPECT_EQ(ResolveImageFolder(pages, "")->url, pages.url);
    EXPECT_EQ(ResolveImageFolder(pages, "img")->url, "ftp://example.jp/www/diary/img/");
    EXPECT_EQ(ResolveImageFolder(pages, "写真/")->url,
              "ftp://example.jp/www/diary/%e5%86%99%e7%9c%9f/");
    EXPECT_EQ(ResolveImageFolder(pages, "/images")->url, "ftp://example.jp/images/");
    auto other = ResolveImageFolder(pages, "ftps://img.example.jp/pics");
    ASSERT_TRUE(other.has_value());
    EXPECT_EQ(other->scheme, Scheme::Ftps);
    EXPECT_EQ(other->url, "ftp://img.example.jp/pics/");
}

TEST(RemoteFolderTest, ShownUrlLeavesThePasswordOut) {
    const std::string shown = DisplayUrl("ftp://taro:himitsu@example.jp/www/");
    EXPECT_EQ(shown.find("himitsu"), std::string::npos) << shown;
    EXPECT_NE(shown.find("example.jp"), std::string::npos) << shown;
}

TEST(RemoteFolderTest, FileAndFtpAreAlwaysThere) {
    EXPECT_TRUE(SchemeAvailable(Scheme::File));
    EXPECT_TRUE(SchemeAvailable(Scheme::Ftp));
}

TEST(ArgumentsTest, FilesOptionsAndSettings) {
    auto upload = ParseArguments({"/home/taro/日記 1.html", "--batch", "/tmp/a.jpg"});
    ASSERT_TRUE(upload.ok);
    EXPECT_EQ(upload.arguments.mode, Arguments::Mode::Upload);
    EXPECT_TRUE(upload.arguments.batch);
    EXPECT_EQ(upload.arguments.files,
              (std::vector<std::string>{"/home/taro/日記 1.html", "/tmp/a.jpg"}));

    auto settings = ParseArguments({"/SET"});
    ASSERT_TRUE(settings.ok);
    EXPECT_EQ(settings.arguments.mode, Arguments::Mode::Settings);
    EXPECT_EQ(ParseArguments({}).arguments.mode, Arguments::Mode::Settings);
    EXPECT_EQ(ParseArguments({"/?"}).arguments.mode, Arguments::Mode::Help);

    auto dashed = ParseArguments({"--", "-odd name.html"});
    ASSERT_TRUE(dashed.ok);
    EXPECT_EQ(dashed.arguments.files, (std::vector<std::string>{"-odd name.html"}));
}

TEST(ArgumentsTest, UnknownOptionsAndMixedSettingsAreErrors) {
    auto unknown = ParseArguments({"a.html", "--fast"});
    EXPECT_FALSE(unknown.ok);
    EXPECT_NE(unknown.error.find("--fast"), std::string::npos);
    EXPECT_FALSE(ParseArguments({"/set", "a.html"}).ok);
}

TEST(UploadListTest, ImagesByExtensionGoFirstIntoTheirFolder) {
    TempDir dir;
    for (const char* name : {"page.html", "a.JPG", "b.jpeg", "c.webp", "d.svg", "e.txt"}) {
        WriteBytes(dir / name, name);
    }
    auto pages = *ParseRemoteFolder("ftp://example.jp/www/");
    auto images = *ResolveImageFolder(pages, "img/");
    auto items = PlanUploads({dir / "page.html", dir / "a.JPG", dir / "e.txt", dir / "b.jpeg",
                              dir / "page.html", dir / "c.webp", dir / "d.svg"},
                             pages, images);
    ASSERT_EQ(items.size(), 6u);
    std::vector<std::string> names;
    for (const auto& item : items) names.push_back(item.name);
    EXPECT_EQ(names, (std::vector<std::string>{"a.JPG", "b.jpeg", "c.webp", "d.svg", "page.html",
                                               "e.txt"}));
    EXPECT_EQ(items[0].folder.url, images.url);
    EXPECT_EQ(items[4].folder.url, pages.url);
    EXPECT_EQ(items[5].folder.url, pages.url);
    EXPECT_EQ(items[4].size, 9u);
    EXPECT_FALSE(IsImageName("photo.jpg.html"));
    EXPECT_FALSE(IsImageName("png"));
    EXPECT_TRUE(IsImageName("x.Bmp"));
}

TEST(UploadListTest, MissingFileAndFolderAreMarkedMissing) {
    TempDir dir;
    auto pages = *ParseRemoteFolder("ftp://example.jp/www/");
    auto items = PlanUploads({dir / "gone.html", dir.dir()}, pages, pages);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].state, UploadItem::State::Missing);
    EXPECT_NE(items[0].problem.find(dir / "gone.html"), std::string::npos);
    EXPECT_EQ(items[1].state, UploadItem::State::Missing);
}

TEST(UploadListTest, SettingsWithoutDestinationCannotUpload) {
    UploadSettings settings;
    auto none = PrepareUpload(settings, {"/tmp/a.html"});
    EXPECT_EQ(none.uploader, nullptr);
    EXPECT_NE(none.error.find("送り先が設定されていません"), std::string::npos);
    settings.destination = "ftp://user:himitsu@example.jp:bad/";
    auto bad = PrepareUpload(settings, {"/tmp/a.html"});
    EXPECT_EQ(bad.uploader, nullptr);
    EXPECT_EQ(bad.error.find("himitsu"), std::string::npos) << bad.error;
}

}  // namespace
}  // namespace qm::tavmo
