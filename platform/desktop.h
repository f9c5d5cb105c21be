// What the program tells the desktop about itself: the desktop entry that
// opens its URL scheme and document types, the shared-mime-info packages that
// name the document types, and the host's MIME type of an extension.
#pragma once

#include <istream>
#include <map>
#include <string>
#include <vector>

namespace platform::desktop {

// $XDG_DATA_HOME/applications/mirolan.desktop
std::string EntryPath();
// $XDG_DATA_HOME/mime/packages/mirolan-<extension>.xml
std::string MimePackagePath(const std::string& extension);
// The MIME type the program gives its document type of this extension:
// "application/x-mirolan-<extension in lower case>".
std::string DocumentMimeType(const std::string& extension);
// "x-scheme-handler/<scheme>"
std::string SchemeMimeType(const std::string& scheme);

// The exact text of the desktop entry for the program and the MIME types.
std::string EntryText(const std::string& programPath, const std::vector<std::string>& mimeTypes);
// The exact text of the package of one document type (description in UTF-8).
std::string MimePackageText(const std::string& extension, const std::string& description);

// Adds a MIME type (a document type or a URL scheme) to the program's desktop
// entry, rewriting its command for programPath; types already listed stay.
// An entry that already reads so is left as it is.
bool RegisterHandler(const std::string& programPath, const std::string& mimeType);
// True when the entry exists, opens programPath and lists the MIME type.
bool IsHandlerRegistered(const std::string& programPath, const std::string& mimeType);
// The MIME types the entry lists (empty when there is none).
std::vector<std::string> ListedMimeTypes();

// A document type: its extension (without the '.') and its description in UTF-8.
struct DocumentType {
    std::string extension, description;
};
// Writes the package naming each document type, then starts one refresh of
// the desktop's MIME database (not waited for; two at once on the same
// folder trip over each other's files); a package that already reads so is
// left as it is, and when all do nothing is refreshed. Answers, type by
// type, whether its package now reads so.
std::vector<bool> RegisterDocumentTypes(const std::vector<DocumentType>& types);
// True when the package exists and names the type with the glob "*.<extension>".
bool IsDocumentTypeRegistered(const std::string& extension);

// The MIME type of an extension (without its '.') from a mime.types table;
// empty when the table does not list it.
std::string MimeTypeForExtension(const std::string& extension, const std::string& table = "/etc/mime.types");
// The lines of a mime.types table: each extension (in lower case) to the
// type first listing it; '#' starts a comment.
std::map<std::string, std::string> ReadMimeTable(std::istream& in);

} // namespace platform::desktop
