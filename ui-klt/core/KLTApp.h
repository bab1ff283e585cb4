// CKLTApp: the application object of the user-interface library, at the same time our CWinApp and
// Qt's QApplication. Every step of one of our message loops (CWinThread::Run, the modal loop of a
// dialog) is one step of Qt's event processing too, so Qt timers fire, Qt's posted events are
// delivered and hosted Qt widgets work whichever of our loops runs.
//
// Qt 6 keeps its quit state and its loop level private and its quit() does nothing outside exec(),
// so the object keeps both itself: quit()/exit() here set the quit request and end the nested loops
// entered through EnterLoop(); loopLevel() is the level Run() and EnterLoop() keep. Code of the
// program quits through CKLTApp::quit() (or posts WM_QUIT), never through QCoreApplication::exit(),
// whose sticky flag would make every later Qt event loop return at once.
//
// Build the object in main(), on the thread that runs the user interface. Before it builds its Qt
// part it calls the release a host registered with CWinApp::SetQtHostRelease.
#pragma once

#include "platform/Object.h"
#include "platform/WinApp.h"

#include <QApplication>

#include <vector>

class QEventLoop;

// The command line Qt is given when the program gives none. Qt keeps a reference to the count for
// the application object's life, so the object carries it in a base built before its Qt part.
struct KLTDefaultArguments
{
    int argc = 0;
    char name[6] = "vimco";
    char* argv[2] = {name, nullptr};
};

class CKLTApp : private KLTDefaultArguments, public CWinApp, public QApplication
{
public:
    CKLTApp();
    // For main(): Qt reads its own command-line options (argc must outlive the object).
    CKLTApp(int& argc, char** argv);
    ~CKLTApp() override;

    static const CRuntimeClass classCKLTApp; // run-time class name "CKLTApp", base "CWinApp"

    // The running application object, null when none exists.
    static CKLTApp* Instance();
    // The program's main window while it exists (nullptr otherwise); the program's object tells.
    virtual void* MainWindow() const { return nullptr; }

    // Raises the loop level to 1 (our loop is Qt's outermost one) and runs CWinApp::Run().
    int Run() override;
    // One step of the Qt event processing into m_msgCur; FALSE when a quit was requested.
    BOOL PumpMessage() override;
    // Ends the Qt side (quit request cleared, aboutToQuit, deferred deletions), then CWinApp's.
    int ExitInstance() override;

    // A nested event loop (what Qt's modal dialogs and popup menus run). When it was the outermost
    // loop, its end clears the quit request, emits aboutToQuit and delivers deferred deletions;
    // a quit still pending afterwards becomes WM_QUIT (code 0) for the loop of ours that runs.
    virtual int EnterLoop();

    // One event step into m_msgCur (may wait for the next message).
    virtual bool ProcessNextEvent(bool mayWait);
    // One event step into the given record: posted Qt events, at most one message of the thread's
    // queue (offered to NativeMessageFilter, then dispatched), Qt's due timers and events.
    // FALSE when nothing was handled or WM_QUIT arrived.
    virtual bool ProcessNextEvent(bool mayWait, MSG& msg);
    // The pre-translation every fetched message passes before it is dispatched; TRUE consumes it.
    virtual BOOL NativeMessageFilter(MSG* msg);

    // The quit request and loop level this object keeps for Qt (see the head of this file).
    static void quit() { exit(0); }
    static void exit(int code);
    bool QuitRequested() const { return m_bQuitRequest; }
    void ClearQuitRequest() { m_bQuitRequest = false; }
    int loopLevel() const { return m_nLoopLevel; }

protected:
    bool event(QEvent* e) override;

private:
    void Init();
    void EmitAboutToQuit();
    void DrainQueue();
    int m_nStepDepth = 0;    // pump steps on the stack
    int m_nStepQtLevel = -1; // Qt's loop level when the innermost pump step began
    bool m_bQuitRequest = false;
    int m_nLoopLevel = 0;
    int m_nExitRequestCode = 0;
    std::vector<QEventLoop*> m_loops; // nested loops entered through EnterLoop, innermost last
};
