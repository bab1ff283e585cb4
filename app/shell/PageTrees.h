// The settings trees per device family: which folders and settings pages the settings navigator
// shows for the identity of the current view, in which order, with which captions, levels, page
// names and page classes. The builders only decide; the sink adds (the navigator through the page
// factory, a test by recording).
#pragma once

#include "platform/Types.h"

#include <string>

class CDeviceSession;
class CPageFactory;

class IPageTreeSink
{
public:
    virtual ~IPageTreeSink() = default;
    // A folder: a caption (string id) and a level; it has no page.
    virtual void AddFolder(UINT captionId, int level) = 0;
    // A settings page of a class with its dialog template id.
    virtual void AddPage(const char* className, int templateId, const std::string& pageName, UINT captionId,
                         int level) = 0;
};

// Builds the tree of the current view (the connected device while the pages show it, else the
// offline configuration); a built page's template is the one its class registered in classes.
// False when the view's device type has no tree (0 included): nothing was added, and the caller
// keeps what it holds.
bool BuildPageTree(CDeviceSession& session, IPageTreeSink& sink, const CPageFactory& classes);
// Whether a device type has a tree builder.
bool HasPageTree(int deviceType);
