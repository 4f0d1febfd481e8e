#pragma once
// The page sizes a template may have. A page has a size, at most 32767 points a side and a
// usable size in inches; printed at a resolution, its pixels must fit the offscreen the spooler
// makes for it (the image limits). The print reads, the drop page and the operator's template
// choices all refuse by these rules, with one wording: "The template "NAME" cannot be used: WHY."

#include "layout/files/TemplateFile.h"
#include "platform/files/FileTypes.h"

#include <string>
#include <string_view>

struct tTemplatePage {
    SInt32 widthPoints = 0;
    SInt32 heightPoints = 0;
    float widthInches = 0;
    float heightInches = 0;
};

// The page a header describes; a header without inch sizes says the page in points.
tTemplatePage templatePageOf(const tTemplateHeader& header);

// Why the page cannot be printed, empty when it can. `resolution` 0 checks the page itself only;
// any other value also checks its pixels at that resolution.
std::string templatePageRefusal(const tTemplatePage& page, short resolution);

// The same for a template file, read from its header; empty too for a file that cannot be read
// as a template, which its readers refuse with their own reason.
std::string templateFilePageRefusal(const FSSpec& file, short resolution);

// The operator's message for a refused template.
std::string templateRefusalMessage(std::string_view templateName, std::string_view reason);

// Tells the operator, through the message path, when the template file's page cannot be printed
// at the resolution: true when it was refused.
bool refuseTemplatePage(const FSSpec& file, short resolution);
