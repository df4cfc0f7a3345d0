#pragma once
// TApplication: the message queue, the timers, the message loop, the modal loop, the hint
// window and the exception reporter. One instance exists: `Application`.
//
// Everything runs on one thread. Posted messages are delivered in order by ProcessMessages or
// HandleMessage; timers post WM_TIMER when they are due (at most one pending per timer, so a
// slow handler never piles them up); invalid areas of forms are painted when no message is
// pending. An exception that escapes a handler is reported on stderr (or given to
// OnException) and the loop goes on.
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/controls/classes.h"
#include "platform/controls/host.h"
#include "platform/controls/messages.h"

namespace vek {

class TForm;
class TControl;

/// Raised by a host when the program asks for something it cannot give (the headless host: a
/// modal form, menu path or colour dialog the test did not answer, a loop waiting for input
/// nobody sends). The loop's exception reporting never swallows it, so it reaches the caller
/// (the test) even from inside an event handler.
class EHostError : public EInvalidOperation {
public:
  using EInvalidOperation::EInvalidOperation;
};

/// A window procedure of a handle made by AllocateHWnd.
using TWndMethod = std::function<void(TMessage& Message)>;
/// OnException: procedure(Sender; E).
using TExceptionEvent = std::function<void(TObject* Sender, const std::exception& E)>;

/// The application object.
class TApplication : public TComponent {
public:
  TApplication();
  ~TApplication() override;

  // Host
  /// The host in use; the headless host is created on first use when none was set.
  THost* GetHost();
  /// Replaces the host (before forms are shown). The old host is destroyed.
  void SetHost(std::unique_ptr<THost> Host);
  /// True when a host has been set or created.
  bool HasHost() const { return host_ != nullptr; }

  // Message loop
  /// Handles every pending outside event, posted message, due timer and invalid area
  /// without waiting, then returns.
  void ProcessMessages();
  /// Handles one message, waiting for one when none is pending (timers count); paints
  /// invalid areas when idle. Loops that wait for the user call it (modal forms, menus,
  /// rubber bands): the wait sleeps in the host, so an idle loop uses no CPU.
  void HandleMessage();
  /// Waits without handling a posted message until one is pending, an outside event has
  /// been delivered or a timer is due (returns at once when a message is pending); paints
  /// invalid areas first. ProcessMessages never waits.
  void WaitMessage();
  /// Runs the loop until Terminate is called or the main form is closed.
  void Run();
  /// Asks Run and every modal loop to end.
  void Terminate() { terminated_ = true; }
  /// True after Terminate.
  bool GetTerminated() const { return terminated_; }
  /// Clears the terminated flag (for a host that runs several programs, e.g. tests).
  void ResetTerminated() { terminated_ = false; }
  /// The main form: the first form shown unless set.
  TForm* GetMainForm() const { return mainForm_.Get(); }
  /// Sets the main form.
  void SetMainForm(TForm* Form);
  /// Title of the application (the default caption of new forms is its own Name).
  const std::string& GetTitle() const { return title_; }
  /// Sets Title.
  void SetTitle(const std::string& Value) { title_ = Value; }

  // Handles and messages
  /// A new handle whose messages go to Method.
  HWND AllocateHWnd(TWndMethod Method);
  /// Releases a handle: its timers stop and its pending messages are dropped.
  void DeallocateHWnd(HWND Wnd);
  /// True while the handle exists.
  bool IsWindow(HWND Wnd) const { return wnds_.count(Wnd) != 0; }
  /// Queues a message for Wnd; false when the handle does not exist.
  bool PostMessage(HWND Wnd, uint32_t Msg, intptr_t WParam = 0, intptr_t LParam = 0);
  /// Delivers a message to Wnd at once and returns its Result (0 for an unknown handle).
  intptr_t SendMessage(HWND Wnd, uint32_t Msg, intptr_t WParam = 0, intptr_t LParam = 0);
  /// Number of messages waiting in the queue.
  size_t PendingMessages() const { return queue_.size(); }

  // Timers
  /// Starts (or restarts) timer IDEvent of Wnd with a period of Elapse ms (at least 1).
  /// Returns IDEvent (1 when IDEvent is 0), or 0 when the handle does not exist or the host
  /// has no timer available.
  uint32_t SetTimer(HWND Wnd, uint32_t IDEvent, uint32_t Elapse);
  /// Stops a timer; false when it did not exist.
  bool KillTimer(HWND Wnd, uint32_t IDEvent);
  /// True while timer IDEvent of Wnd runs.
  bool TimerActive(HWND Wnd, uint32_t IDEvent) const;
  /// Host time at which the next timer is due; UINT64_MAX when none runs.
  uint64_t NextTimerDue() const;
  /// Posts WM_TIMER for every timer due at host time Now (used by the loop and by hosts
  /// that advance a clock of their own).
  void FireDueTimers(uint64_t Now);

  // Painting
  /// Paints the invalid areas of every showing form.
  void PaintForms();

  // Exceptions
  /// Reports an exception that escaped a handler: OnException when assigned, otherwise a line
  /// on stderr naming the context. Never throws.
  void HandleException(const std::exception& E, const std::string& Context = "");
  /// Replaces the default report of escaped exceptions.
  TExceptionEvent OnException;
  /// Runs Fn and reports any exception it throws; returns false when it threw.
  bool Guarded(const std::function<void()>& Fn, const std::string& Context = "");

  // Hints
  /// Delay in ms before the hint of the control under the mouse shows (500).
  uint32_t GetHintPause() const { return hintPause_; }
  /// Sets HintPause.
  void SetHintPause(uint32_t Value) { hintPause_ = Value; }
  /// Time in ms a hint stays (2500).
  uint32_t GetHintHidePause() const { return hintHidePause_; }
  /// Sets HintHidePause.
  void SetHintHidePause(uint32_t Value) { hintHidePause_ = Value; }
  /// Shows hints at all (true).
  bool GetShowHint() const { return showHint_; }
  /// Sets ShowHint.
  void SetShowHint(bool Value);
  /// Text of the hint shown now; empty when none.
  const std::string& GetHintText() const { return hintText_; }
  /// The form of the control whose hint shows now (nullptr when none).
  TForm* GetHintForm() const { return hintForm_.Get(); }
  /// The hint's own window (a popup form above every other) while a hint shows; nullptr
  /// otherwise.
  TForm* GetHintWindow() const;
  /// Rectangle of the hint shown now, in screen pixels (the hint window's bounds).
  TRect GetHintRect() const { return hintRect_; }
  /// Hides the hint and restarts the wait for the next one.
  void CancelHint();
  /// Called by forms when the mouse moved onto Control (nullptr: off every control).
  void MouseOverControl(TControl* Control);

  // Forms (maintained by TForm)
  /// The forms that exist, in creation order.
  const std::vector<TForm*>& Forms() const { return forms_; }
  /// Registers a form (TForm does it).
  void AddForm(TForm* Form);
  /// Unregisters a form (TForm does it).
  void RemoveForm(TForm* Form);
  /// Number of modal loops running.
  int32_t ModalLevel() const { return modalLevel_; }
  /// Used by TForm::ShowModal.
  void EnterModal() { ++modalLevel_; }
  /// Used by TForm::ShowModal.
  void LeaveModal() { if (modalLevel_ > 0) --modalLevel_; }

  /// Drops all timers, messages, handles' timers and hint state (for test isolation).
  void ResetState();

private:
  struct Posted {
    HWND Wnd;
    TMessage Message;
  };
  struct Timer {
    uint32_t Interval;
    uint64_t Due;
    bool Pending;
  };
  bool DeliverOne();
  void SleepUntilWork();
  void DropTimerMessage(HWND Wnd, uint32_t IDEvent);
  void CheckHint();
  void ShowHintNow();

  std::unique_ptr<THost> host_;
  std::map<HWND, TWndMethod> wnds_;
  HWND nextWnd_ = 1;
  std::deque<Posted> queue_;
  std::map<std::pair<HWND, uint32_t>, Timer> timers_;
  std::vector<TForm*> forms_;
  TComponentRef<TForm> mainForm_;
  std::string title_;
  bool terminated_ = false;
  int32_t modalLevel_ = 0;
  // Hint state
  uint32_t hintPause_ = 500;
  uint32_t hintHidePause_ = 2500;
  bool showHint_ = true;
  TComponentRef<TControl> hintControl_;
  uint64_t hintSince_ = 0;
  bool hintShown_ = false;
  bool hintNone_ = false;  // the control under the mouse has no hint to show
  std::string hintText_;
  TComponentRef<TForm> hintForm_;
  TRect hintRect_{};
  std::unique_ptr<TForm> hintWindow_;
};

/// The application object (created with the platform library).
extern TApplication* const Application;

/// Starts a timer on a handle; see TApplication::SetTimer.
uint32_t SetTimer(HWND Wnd, uint32_t IDEvent, uint32_t Elapse);
/// Stops a timer; see TApplication::KillTimer.
bool KillTimer(HWND Wnd, uint32_t IDEvent);
/// A handle whose messages go to Method; see TApplication::AllocateHWnd.
HWND AllocateHWnd(TWndMethod Method);
/// Releases a handle made by AllocateHWnd.
void DeallocateHWnd(HWND Wnd);
/// Queues a message; see TApplication::PostMessage.
bool PostMessage(HWND Wnd, uint32_t Msg, intptr_t WParam = 0, intptr_t LParam = 0);
/// Sends a message at once; see TApplication::SendMessage.
intptr_t SendMessage(HWND Wnd, uint32_t Msg, intptr_t WParam = 0, intptr_t LParam = 0);

/// Sound types of MessageBeep.
constexpr uint32_t MB_OK = 0x00000000;
constexpr uint32_t MB_ICONHAND = 0x00000010;
constexpr uint32_t MB_ICONQUESTION = 0x00000020;
constexpr uint32_t MB_ICONEXCLAMATION = 0x00000030;
constexpr uint32_t MB_ICONASTERISK = 0x00000040;
/// Plays the system sound of the given type through the host; always true.
bool MessageBeep(uint32_t Type);
/// The default system sound.
void Beep();
/// Number of MessageBeep/Beep calls since start (tests check rejected input with it).
uint32_t BeepCount();

} // namespace vek
