// The text-mode boxes behind the POST services. Each has the signature of its operation in PostServicesProtocol, where
// the arguments are described. They come from other drivers, so every one of them is checked.
#pragma once

#include "include/protocols/post_services.h"

namespace ovani {

Status PostMessageBoxText(const char16_t* title, const char16_t* message, BoxType type, uint8_t* button);

Status PostMessageBoxKeys(const char16_t* title, const char16_t* message, const char16_t* legend, uint32_t flags,
                          BoxType type, const StringId* labels, uint16_t labelCount, const AcceptedKey* keys,
                          uint16_t keyCount, uint8_t* button, AcceptedKey* pressed);

Status PostProgressBoxText(ProgressAction action, const char16_t* title, const char16_t* message,
                           const char16_t* legend, uint64_t percent, void** box, AcceptedKey* pressed);

/// With a timeout of 0 the box stays until another box, or anything else, takes its place.
Status PostInfoBoxText(const char16_t* title, const char16_t* message, uint64_t timeoutSeconds, efi::Event* timer);

/// Takes the information box, if there is one, off the screen.
void CloseInfoBox();

Status PostEditBoxText(efi::HiiHandle strings, StringId title, PostEditField* fields, uint16_t fieldCount,
                       PostEditFilter filter);

Status PostMenuText(efi::HiiHandle strings, StringId title, StringId legend, PopupMenuItem* items, uint16_t itemCount,
                    uint16_t* selected);

}  // namespace ovani
