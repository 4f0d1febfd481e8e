/*
 * Turns a stored folder choice into the texts a settings panel shows. The record is copied into a
 * file specification and looked up on disk; when that fails, the names come from the record's
 * alias. The resulting strings then go into whichever static texts the view has. Nothing is
 * cached, so after a change to the record the labels must be worked out and shown again.
 */
#include "windows/preferences/general/FolderChoiceLabels.h"

#include "platform/files/DirectoryIds.h"
#include "windows/framework/Controls.h"
#include "windows/framework/ViewResources.h"
#include "platform/toolbox/Memory.h"
#include "settings/FolderRecordAliases.h"
#include "utilities/aliases/AliasRecords.h"
#include "utilities/files/FolderLookup.h"

namespace {

FSSpec locationOf(const tFolderFSSpec& folder) {
    FSSpec spec;
    spec.vRefNum = folder.volume;
    spec.parID = folder.parent;
    spec.name.assign(folder.name.text());
    return spec;
}

} // namespace

tFolderLabels folderChoiceLabels(tFolderFSSpec& folder) {
    tFolderLabels labels;
    labels.volume = folder.volumeName.toUtf8();
    // Provisional texts: they stay only when the folder is unset or not found and its alias gives
    // no names either.
    labels.folder = folder.parent == kUnsetFolderVolume ? "No directory selected" : "[Can not find directory]";
    const FSSpec location = locationOf(folder);
    // The unset test comes first, so an unset parent is never handed to the lookup.
    if (folder.parent == kUnsetFolderVolume || GetFolderDirID(&location) == kNoFolderDirID) {
        // Not here now (a server not mounted): what the alias remembers.
        if (AliasHandle alias = ReadAliasHandle(folder.aliasID)) {
            Str63 server;
            Str63 volume;
            Str63 target;
            if (getAliasInfo(alias, server, volume, target) == noErr) {
                labels.server = server.toUtf8();
                labels.volume = volume.toUtf8();
                labels.folder = target.toUtf8();
            }
            DisposeHandle(alias);
        }
        return labels;
    }
    labels.folder = folder.name.toUtf8();
    Str63 server;
    // On an error the server label stays empty, and showing it blanks an older name.
    if (getServerNameFromAliasHandleID(folder.aliasID, server) == noErr)
        labels.server = server.toUtf8();
    return labels;
}

std::string folderTitlePrompt(const tFolderFSSpec& folder, const std::string& untitled) {
    return "Please Select " + (folder.title.empty() ? untitled : folder.title.toUtf8());
}

void showFolderLabels(TView& view, OSType folderText, OSType volumeText, OSType serverText,
                      const tFolderLabels& labels) {
    for (const auto& [identifier, text] : {std::pair{folderText, &labels.folder}, std::pair{volumeText, &labels.volume},
                                           std::pair{serverText, &labels.server}})
        if (auto* shown = findSubViewAs<TStaticText>(view, identifier))
            shown->SetText(*text);
}
