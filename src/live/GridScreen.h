#pragma once

#include "platform/base/HttpTransfer.h"
#include "platform/browser/BrowserView.h"
#include "platform/gui/Widgets.h"
#include "screenkit/Controls.h"
#include "screenkit/ScreenNames.h"

#include <QLabel>
#include <QWidget>
#include <span>

// What the 4-, 9- and 16-camera screens share: the background, the page buttons, the request
// component, the tiles (a view, a title bar above it and a placeholder over it, each tile with
// its own new-window receiver; the views' pages are frames of one stage beneath them), the load
// and the commands that every one of them has.
class GridScreen : public QWidget {
    Q_OBJECT

public:
    using Label = widgets::ClickableLabel;
    static constexpr int kPages = 20;

    ~GridScreen() override;

private:
    // Before the controls: the page buttons are placed by it.
    const int m_pageTop;

public:
    // Pictures go from back to front in the order declared.
    KIT_CONTROL(QLabel, LIVEBASEorg, kit::Twips({0, 0, 15360, 11520}));
    KIT_CONTROL_ARRAY(QLabel, imgNoPage, kPages, ([this](int p) { return pageButton(p); }));
    KIT_CONTROL_ARRAY(Label, imgPage, kPages, ([this](int p) { return pageButton(p); }));
    KIT_CONTROL_ARRAY(QLabel, imgOn, kPages, ([this](int p) { return pageButton(p); }));
    HttpTransfer objInet;

public slots:
    void imgPage_Click(int page);
    // Opens the single view on the tile's position; an empty tile does nothing.
    void lblTitle_Click(int tile);

protected:
    // A screen of n tiles named name, its page buttons pageTop pixels from the top.
    GridScreen(const char* name, int n, int pageTop);

    struct Tiles {
        std::span<BrowserView* const> ie;
        std::span<Label* const> lblTitle;
        std::span<QLabel* const> lblNoCamera;
        int titlePointSize; // 0: the font as designed
    };
    // The screen's own tiles; its constructor calls this once they exist, then Form_Load.
    void setUpTiles(const Tiles& tiles);
    void Form_Load();
    // Steps of the load that differ between the screens: before the tiles fill, and after.
    virtual void showOwnControls() = 0;
    virtual void applyRights() {}

    // The switch to target with the guards: the tiles released, then beforeShow (setting the
    // view state the target starts from), then the target shown and this screen unloaded.
    template <typename Before> void switchScreen(screens::Name target, Before beforeShow) {
        if (refuseSwitch()) {
            return;
        }
        beforeShow();
        finishSwitch(target);
    }
    // Back to the single view at position 0.
    void backToSingleView();
    // Logs out (the user is asked first); the tiles stay when the user stays.
    void logout(QLabel* pressedLook);

    // A picture of the live screens by name.
    static QPixmap picture(const QString& name);

    const int m_n;

private:
    kit::Px pageButton(int page) const { return {200 + page * 41, m_pageTop, 40, 28}; }
    bool refuseSwitch();
    void finishSwitch(screens::Name target);

    Tiles m_tiles{};
};
