// The sub-components of a Tarn dome as the configuration image sees them: the walk that fills the
// service-pack tables, the versions read at identification (board kind, board and analytics
// versions, corrupted-component flag), the searches by product code and the forwarders of the
// analytics data dump. A write of a number to the selection register (0x187) switches the dome's
// identity and log registers to that sub-component; 0 is the main controller.
//
// The object holds nothing but the link to the image; it blocks its caller's thread on the dome.
#pragma once

#include "platform/Types.h"

class CConfigImage;
class CDeviceRegistry;
class CTarnAdapter;

class CTarnComponents
{
public:
    static constexpr int kMaxComponents = 20;
    static constexpr const char* kLanguageTable = "Lang. Table";
    static constexpr const char* kNoVersion = "00.00.00.00";

    explicit CTarnComponents(CConfigImage& image) : m_image(image) {}

    // Worker operation 12 and the service-pack flow: empties the tables and reads sub-components
    // 1 to 20 into them; true when at least one was found.
    bool ReadTarnSubComponents();
    void SortTarnSubComponents();
    void ClearTarnSubComponents();
    // Identification: the version and name of every sub-component (at most 20), the board kind,
    // the board and analytics versions and the corrupted flag; ends with sub-component 0 selected
    // and returns that selection's result.
    bool ReadTarnSubComponentVersions();
    // The versions of the boards 888 and 785 for the alarm-input page; false after a full walk.
    bool RefreshTarnBoardVersions();
    // Leaves the sub-component with this product code selected (true), or selects 0 (false).
    bool SelectTarnSubComponentByCode(int code);
    bool SelectTarnMainComponent();
    bool ReadTarnSubComponentCode(int number, int* code);
    // The analytics data dump: at most replySize reply bytes are copied.
    bool ExchangeTarnDataDump(const BYTE* bytes, int length, BYTE* reply, int replySize, int* replyLength);

    // The board kind (1 to 6) of a product code; 0 for codes that name no board.
    static int BoardKindOfCode(int code);

private:
    CTarnAdapter* adapter() const;
    CConfigImage& m_image;
};

// The identification hook and worker operation 12.
void TarnReadSubComponentVersions(CConfigImage& image, int deviceType);
void RegisterTarnComponentOperations(CDeviceRegistry& registry);
