// Writing the XDG mime type and desktop entry of the project files.
#include "editor/engine/FileTypeLink.h"

#include "platform/CodePage.h"
#include "platform/Process.h"
#include "platform/WholeFile.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace kq::edt {

namespace fs = std::filesystem;

namespace {

// Lower-case letters and digits; every other run of bytes becomes one "-".
std::string nameForm(const std::string& text) {
    // A "-" is added only after a letter or digit, so none leads and none doubles, and the last
    // loop removes a trailing one: "My  App!" becomes "my-app". Text without ASCII letters or
    // digits gives an empty result, which FileTypeLinkPaths has to handle.
    std::string out;
    for (unsigned char c : text) {
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
            out.push_back(static_cast<char>(c));
        else if (c >= 'A' && c <= 'Z')
            out.push_back(static_cast<char>(c - 'A' + 'a'));
        else if (!out.empty() && out.back() != '-')
            out.push_back('-');
    }
    while (!out.empty() && out.back() == '-')
        out.pop_back();
    return out;
}

// Works byte by byte from the source into a new string, so the ampersands it adds are not escaped
// again. The quote is included because the result also goes into an attribute value.
std::string xmlEscape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out.push_back(c);
        }
    }
    return out;
}

// A desktop entry's string value: backslash and line breaks escaped.
std::string desktopValue(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else
            out.push_back(c);
    }
    return out;
}

// True only when new content reached the disk; identical content and a failed write both give
// false. The error from creating the folders is not looked at, since the write fails anyway if the
// folder is missing.
bool writeIfChanged(const fs::path& path, const std::string& content) {
    std::string old;
    if (platform::readFile(path, old) && old == content)
        return false;
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    return platform::writeFileAtomic(path, content);
}

} // namespace

// Derives the mime type and both file names from one short name, so the same alias leads to the
// same files on each call. An alias with no ASCII letters or digits falls back to a fixed prefix
// plus the extension, where ".ABC" contributes "abc".
FileTypeLinkFiles FileTypeLinkPaths(const std::string& dataHome, const std::string& extension,
                                    const std::string& alias) {
    std::string name = nameForm(alias);
    if (name.empty())
        name = "keldarstudio-" + nameForm(extension);
    FileTypeLinkFiles files;
    files.mimeType = "application/x-" + name;
    files.mimePackage = (fs::path(dataHome) / "mime" / "packages" / (name + ".xml")).string();
    files.desktopFile = (fs::path(dataHome) / "applications" / (name + ".desktop")).string();
    return files;
}

// Builds the quoted program path followed by %f, which the desktop replaces with the opened file.
// The path /opt/50%$x becomes "/opt/50%%\$x" %f.
std::string DesktopExecLine(const std::string& programPath) {
    // Inside the quotes ", `, $ and \ take a backslash; % is doubled as every Exec value needs.
    std::string quoted = "\"";
    for (char c : programPath) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted.push_back('\\');
        if (c == '%')
            quoted.push_back('%');
        quoted.push_back(c);
    }
    quoted += "\"";
    return quoted + " %f";
}

// Returns how many of the two files were written, 0 to 2. 0 also results when both were already up
// to date or when the data folder or extension is empty.
int WriteFileTypeLink(const std::string& dataHome, const std::string& extension, const std::string& alias,
                      const std::string& programPath, const LinkToolRunner& runner) {
    if (dataHome.empty() || extension.empty())
        return 0;
    const FileTypeLinkFiles files = FileTypeLinkPaths(dataHome, extension, alias);
    std::string ext = extension;
    // One leading dot goes, as the glob pattern supplies its own: ".ABC" ends up as "*.abc".
    if (!ext.empty() && ext.front() == '.')
        ext.erase(0, 1);
    std::string lowerExt;
    for (char c : ext)
        lowerExt.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    // Both files hold UTF-8, which the XML header also declares, so the alias is converted before
    // it is escaped.
    const std::string aliasUtf8 = platform::toUtf8(alias);
    const std::string mime = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                             "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                             "  <mime-type type=\"" +
                             files.mimeType +
                             "\">\n"
                             "    <comment>" +
                             xmlEscape(aliasUtf8) +
                             "</comment>\n"
                             "    <glob pattern=\"*." +
                             xmlEscape(platform::toUtf8(lowerExt)) +
                             "\"/>\n"
                             "  </mime-type>\n"
                             "</mime-info>\n";
    // The Exec value is escaped twice, first by the Exec quoting rules and then as a desktop
    // string, so one backslash in the path becomes four. The MimeType entry has to equal the type
    // in the mime package, or the desktop would not connect the two.
    const std::string desktop = "[Desktop Entry]\n"
                                "Type=Application\n"
                                "Name=" +
                                desktopValue(aliasUtf8) +
                                "\n"
                                "Exec=" +
                                desktopValue(DesktopExecLine(programPath)) +
                                "\n"
                                "MimeType=" +
                                files.mimeType +
                                ";\n"
                                "Terminal=false\n"
                                "NoDisplay=true\n";
    int written = 0;
    const bool mimeWritten = writeIfChanged(files.mimePackage, mime);
    written += mimeWritten ? 1 : 0;
    const bool desktopWritten = writeIfChanged(files.desktopFile, desktop);
    written += desktopWritten ? 1 : 0;
    // An empty runner skips the database updates. Otherwise each tool runs only when its own file
    // changed, and after both writes, so it reads the new content.
    if (runner) {
        if (mimeWritten)
            runner("/usr/bin/update-mime-database", {(fs::path(dataHome) / "mime").string()});
        if (desktopWritten)
            runner("/usr/bin/update-desktop-database", {(fs::path(dataHome) / "applications").string()});
    }
    return written;
}

std::string XdgDataHome() {
    // Only an absolute path is accepted; a relative or empty value falls through to the default
    // under HOME. Without HOME the result is "/.local/share".
    if (const char* d = std::getenv("XDG_DATA_HOME"); d && *d == '/')
        return d;
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") + "/.local/share";
}

void RunLinkToolIfPresent(const std::string& program, const std::vector<std::string>& args) {
    std::error_code ec;
    // The tools are optional: when one is not installed the link files stay written and nothing is
    // reported.
    if (!fs::exists(program, ec))
        return;
    platform::ProcessRequest request;
    request.program = program;
    request.args = args;
    // Limits the tool's run to 20 seconds; its outcome is not passed on to the caller.
    request.timeout = std::chrono::milliseconds(20000);
    platform::runProcess(request);
}

} // namespace kq::edt
