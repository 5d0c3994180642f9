// The settings file: the shipped one loads, and a bad one is named by file and entry, never by value.
#include "runtime/core/Settings.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "TempFolder.hpp"

namespace vimble {
namespace {

using nlohmann::json;

json goodSettings() {
    return {
        {"analytics_host", "http://127.0.0.1:8080"},
        {"analytics_api_key", "00112233445566778899aabbccddeeff"},
        {"ad_app_key", "a1b2c3d4"},
        {"facebook_app_id", "1234567890123456"},
        {"store_link", "https://store.example/vimble"},
        {"probe_https", "https://127.0.0.1:8443"},
        {"probe_http", "http://127.0.0.1:8081"},
        {"maker_site", "https://maker.example"},
    };
}

class SettingsTest : public ::testing::Test {
protected:
    std::filesystem::path write(const std::string& text) {
        std::filesystem::path file = folder_.path() / "settings.json";
        std::ofstream(file) << text;
        return file;
    }
    test::TempFolder folder_;
};

TEST_F(SettingsTest, TheShippedFileLoads) {
    EXPECT_NO_THROW(loadSettings(defaultSettingsPath()));
}

TEST_F(SettingsTest, EveryEntryIsReadUnderItsName) {
    Settings s = loadSettings(write(goodSettings().dump()));
    EXPECT_EQ(s.analyticsHost, "http://127.0.0.1:8080");
    EXPECT_EQ(s.analyticsApiKey, "00112233445566778899aabbccddeeff");
    EXPECT_EQ(s.adAppKey, "a1b2c3d4");
    EXPECT_EQ(s.facebookAppId, "1234567890123456");
    EXPECT_EQ(s.storeLink, "https://store.example/vimble");
    EXPECT_EQ(s.probeHttps, "https://127.0.0.1:8443");
    EXPECT_EQ(s.probeHttp, "http://127.0.0.1:8081");
    EXPECT_EQ(s.makerSite, "https://maker.example");
}

TEST_F(SettingsTest, ABadEntryIsNamedButItsValueIsNeverShown) {
    struct Case {
        const char* entry;
        json value;  // null: the entry is left out
        const char* says;
    };
    const std::vector<Case> cases = {
        {"analytics_api_key", nullptr, "\"analytics_api_key\" is missing"},
        {"analytics_api_key", "0011223344556677SECRETbbccddeeff",
         "\"analytics_api_key\" must be 32 hexadecimal"},
        {"analytics_api_key", "00112233445566778899aabbccddeef",
         "\"analytics_api_key\" must be 32 hexadecimal"},
        {"ad_app_key", "SECRET12", "\"ad_app_key\" must be 8 hexadecimal"},
        {"ad_app_key", 12345678, "\"ad_app_key\" must be 8 hexadecimal"},
        {"facebook_app_id", "12345678901234SE", "\"facebook_app_id\" must be 16 decimal digits"},
        {"analytics_host", "ftp://SECRET.example", "\"analytics_host\" must be an http(s) address"},
        {"store_link", "SECRET", "\"store_link\" must be an http(s) address"},
        {"probe_https", nullptr, "\"probe_https\" is missing"},
        {"probe_http", "gopher://SECRET.example", "\"probe_http\" must be an http(s) address"},
        {"maker_site", "SECRET", "\"maker_site\" must be an http(s) address"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        json j = goodSettings();
        if (c.value.is_null())
            j.erase(c.entry);
        else
            j[c.entry] = c.value;
        std::filesystem::path file = write(j.dump());
        try {
            loadSettings(file);
            ADD_FAILURE() << "loaded";
        } catch (const SettingsError& e) {
            std::string message = e.what();
            EXPECT_NE(message.find(file.string()), std::string::npos) << message;
            EXPECT_NE(message.find(c.says), std::string::npos) << message;
            EXPECT_EQ(message.find("SECRET"), std::string::npos) << message;
            EXPECT_EQ(message.find("12345678"), std::string::npos) << message;
        }
    }
}

TEST_F(SettingsTest, AnUnreadableOrNonObjectFileIsNamed) {
    for (const char* text : {"", "{", "[]", "\"text\""}) {
        SCOPED_TRACE(text);
        std::filesystem::path file = write(text);
        EXPECT_THROW(
            try { loadSettings(file); } catch (const SettingsError& e) {
                EXPECT_NE(std::string(e.what()).find(file.string() + " is not a JSON object"),
                          std::string::npos);
                throw;
            },
            SettingsError);
    }
}

TEST_F(SettingsTest, APathThatIsNotAReadableFileIsNamed) {
    std::filesystem::create_directory(folder_.path() / "settings.d");
    std::ofstream(folder_.path() / "huge.json") << std::string(65 * 1024, ' ');
    const struct {
        std::filesystem::path path;
        const char* says;
    } cases[] = {
        {folder_.path() / "settings.d", "(it is a folder)"},
        {folder_.path() / "absent.json", "(there is no such file)"},
        {"/dev/null", "(it is a device, not a regular file)"},
        {folder_.path() / "huge.json", "(it is larger than 64 KiB)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        try {
            loadSettings(c.path);
            ADD_FAILURE() << "loaded";
        } catch (const SettingsError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "settings file " + c.path.string() + " cannot be read " + c.says);
        } catch (const std::exception& e) {
            ADD_FAILURE() << "not a SettingsError: " << e.what();
        }
    }
}

}  // namespace
}  // namespace vimble
