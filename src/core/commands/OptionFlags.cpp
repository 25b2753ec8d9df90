/*
 * Maps the option menu's commands to bits of a site's save-set flags. It flips a bit in the stored
 * settings and tells the menu whether each item is checked and enabled. Each site slot has its own
 * flags, so the current site picks which slot is read or changed. Commands without a bit map to 0
 * and are neither toggled nor checked.
 */
#include "OptionFlags.h"

#include "session/ControlIds.h"
#include "session/VantrelState.h"

uint16_t OptionFlagOfCommand(int commandId) {
    switch (commandId) {
    case cmd::FixFormat:
        return SAVE_FIX_FORMAT;
    case cmd::FixOrder:
        return SAVE_FIX_ORDER;
    case cmd::NameFile:
        return SAVE_NAME_FILE;
    case cmd::ThunderListOnly:
        return SAVE_THUNDER_LIST_ONLY;
    case cmd::OpenFolderAfter:
        return SAVE_OPEN_FOLDER;
    case cmd::MainPicturesOnly:
        return SAVE_MAIN_PICTURES_ONLY;
    case cmd::SkipDownloaded:
        return SAVE_SKIP_DOWNLOADED;
    case cmd::LargePictures:
        return SAVE_LARGE_PICTURES;
    case cmd::DescriptionPicturesOnly:
        return SAVE_DESCRIPTION_PICTURES_ONLY;
    case cmd::RenderPages:
        return SAVE_RENDER_PAGES;
    case cmd::SkuPictures:
        return SAVE_SKU_PICTURES;
    case cmd::MainVideo:
        return SAVE_MAIN_VIDEO;
    case cmd::KindFolders:
        return SAVE_KIND_FOLDERS;
    case cmd::JpegPictures:
        return SAVE_KEEP_HEIF_ORIGINALS;
    default:
        return 0;
    }
}

bool ToggleOptionFlag(VantrelState& state, int commandId) {
    const uint16_t flag = OptionFlagOfCommand(commandId);
    if (flag == 0)
        return false;
    // The site is clamped into the slots, so an out-of-range site number changes the first or last
    // slot.
    const int site = std::clamp(state.CurrentSite(), 0, kSiteSlots - 1);
    return state.Settings.Change([&](ST_SOFTDATA& data) {
        uint16_t& flags = data.saveSets[site].wFlags;
        flags ^= flag;
        // Switching main pictures only on clears description pictures only, and the reverse;
        // switching either off touches no other bit.
        if (flags & flag) {
            if (flag == SAVE_MAIN_PICTURES_ONLY)
                flags &= ~SAVE_DESCRIPTION_PICTURES_ONLY;
            if (flag == SAVE_DESCRIPTION_PICTURES_ONLY)
                flags &= ~SAVE_MAIN_PICTURES_ONLY;
        }
        return true;
    });
}

OptionMenuItem OptionMenuItemState(const VantrelState& state, int commandId) {
    const int site = state.CurrentSite();
    const uint16_t flags = state.Settings.SaveSet(site).wFlags;
    // 转为JPG is checked while its stored bit (keep the originals) is clear.
    const bool inverted = commandId == cmd::JpegPictures;
    // Items are enabled unless a rule below applies. For 转为JPG the bit test is inverted: with the
    // keep-originals bit clear, false != true, so the item is checked.
    OptionMenuItem item{((flags & OptionFlagOfCommand(commandId)) != 0) != inverted, true};
    // Large pictures is enabled only on site 7, and the page-reading options below only on sites
    // 11 and 16.
    if (commandId == cmd::LargePictures)
        item.enabled = site == 7;
    if (commandId == cmd::MainPicturesOnly || commandId == cmd::DescriptionPicturesOnly || commandId == cmd::RenderPages ||
        commandId == cmd::SkuPictures || commandId == cmd::MainVideo || commandId == cmd::KindFolders ||
        commandId == cmd::JpegPictures)
        item.enabled = site == 11 || site == 16;
    return item;
}
