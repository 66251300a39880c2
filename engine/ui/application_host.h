// What the rest of the system asks of the text-mode setup application while one exists.
#pragma once

#include <cstdint>

namespace ovani {

class UiApplicationHost {
public:
    virtual uint16_t CurrentPage() const = 0;
    virtual bool CurrentPageIsModal() const = 0;
    /// Builds a page anew from its record and makes it the current one.
    virtual void ReloadAndShowPage(uint16_t pageIndex) = 0;
    virtual void RequestRedraw() = 0;
    /// Ends an edit that is in progress on the focused control.
    virtual void EndEdit() = 0;
    virtual void SetExit(bool exit) = 0;
    /// Destroys the application, after which there is no current one.
    virtual void Destroy() = 0;

protected:
    ~UiApplicationHost() = default;
};

/// Null unless the text-mode application exists.
UiApplicationHost* CurrentUiApplication();
void SetCurrentUiApplication(UiApplicationHost* application);

}  // namespace ovani
