#pragma once
// TForm (a top-level window: caption, border, position, surface, focus, modal result) and
// TScreen (the cursor table, the active form). `Screen` is the one screen object.
//
// A form's bounds are its outer frame in screen pixels; its client area starts after the
// border and the caption bar (GetClientOrigin). The surface, the input entry points (Host...)
// and Snapshot-style output all use client pixels.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/controls/controls.h"
#include "platform/graphics/bitmap.h"

namespace vek {

/// Result of a modal form; 0 keeps the form open.
using TModalResult = int32_t;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;
constexpr TModalResult mrAbort = 3;
constexpr TModalResult mrRetry = 4;
constexpr TModalResult mrIgnore = 5;
constexpr TModalResult mrYes = 6;
constexpr TModalResult mrNo = 7;
constexpr TModalResult mrAll = 8;
constexpr TModalResult mrNoToAll = 9;
constexpr TModalResult mrYesToAll = 10;
constexpr TModalResult mrClose = 11;

/// Frame of a form (and of edit boxes: bsNone/bsSingle).
enum TFormBorderStyle : uint8_t { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
/// The border styles of controls.
using TBorderStyle = TFormBorderStyle;
/// Where a form appears when it is shown.
enum TPosition : uint8_t {
  poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, poDesktopCenter, poMainFormCenter,
  poOwnerFormCenter
};
/// What Close does with the form.
enum TCloseAction : uint8_t { caNone, caHide, caFree, caMinimize };
/// Kind of form.
enum TFormStyle : uint8_t { fsNormal, fsStayOnTop, fsPopup };

/// OnClose: (Sender, Action).
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
/// OnCloseQuery: (Sender, CanClose).
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;

/// A top-level window.
class TForm : public TWinControl {
public:
  /// A hidden form of 320 x 240 pixels at (100, 100), button-face colour.
  explicit TForm(TComponent* AOwner);
  ~TForm() override;

  // Window
  /// Frame style.
  TFormBorderStyle GetBorderStyle() const { return borderStyle_; }
  /// Sets the frame style (the client area changes, the outer size stays).
  void SetBorderStyle(TFormBorderStyle Value);
  /// Where the form appears on Show.
  TPosition GetPosition() const { return position_; }
  /// Sets Position.
  void SetPosition(TPosition Value) { position_ = Value; }
  /// Kind of form.
  TFormStyle GetFormStyle() const { return formStyle_; }
  /// Sets FormStyle (fsPopup: a menu or drop-down window without frame).
  void SetFormStyle(TFormStyle Value) { formStyle_ = Value; }
  /// True for a drop-down window that hides when the user presses on another form.
  bool GetAutoDismiss() const { return autoDismiss_; }
  /// Sets AutoDismiss.
  void SetAutoDismiss(bool Value) { autoDismiss_ = Value; }
  /// Thickness of the border on each side.
  int32_t BorderWidth() const;
  /// Height of the caption bar (0 without one).
  int32_t CaptionHeight() const;
  TRect GetClientRect() const override;
  TPoint GetClientOrigin() const override;
  void SetClientWidth(int32_t Value) override;
  void SetClientHeight(int32_t Value) override;
  void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;
  void SetVisible(bool Value) override;

  // Showing and closing
  /// Shows the form (fires OnCreate the first time, then OnShow).
  void Show();
  /// Hides the form (fires OnHide).
  void Hide();
  /// Asks OnCloseQuery, then OnClose; hides or frees the form as the action says. A modal
  /// form gets ModalResult mrCancel when it had none.
  void Close();
  /// Frees the form after the current message has been handled (safe from its own handlers).
  void Release();
  /// Shows the form modally and returns its ModalResult once it is non-zero. Raises
  /// EInvalidOperation for a form that is already visible or modal.
  TModalResult ShowModal();
  /// The modal result; setting it to non-zero ends ShowModal.
  TModalResult GetModalResult() const { return modalResult_; }
  /// Sets ModalResult.
  void SetModalResult(TModalResult Value) { modalResult_ = Value; }
  /// For modal loops: true when the loop may end (ModalResult set and OnCloseQuery/OnClose
  /// agreed; a refusal clears ModalResult). Always true for a form that is not modal.
  bool CheckModalEnd();
  /// True while the form runs ShowModal.
  bool IsModal() const { return modal_; }
  /// True when the form is the one that takes keyboard input.
  bool GetActive() const;

  // Keyboard
  /// True when the form sees keys before the focused control.
  bool GetKeyPreview() const { return keyPreview_; }
  /// Sets KeyPreview.
  void SetKeyPreview(bool Value) { keyPreview_ = Value; }
  /// The control with the focus inside the form; nullptr when none.
  TWinControl* GetActiveControl() const { return activeControl_.Get(); }
  /// Moves the focus to Control (nullptr: the form itself). Fires OnExit/OnEnter.
  void SetActiveControl(TWinControl* Control);
  /// Called by a windowed control that is being destroyed: focus resting on it or inside it is
  /// dropped without OnExit, since no handler may run on a half-destroyed control.
  void ControlDestroying(TWinControl* Control);
  /// Focuses the first control in tab order.
  void FocusFirstControl();

  // Painting
  /// The form's canvas (client area), for OnPaint.
  TCanvas& GetCanvas() { return ControlCanvas(); }
  /// The composed picture of the client area.
  TBitmap& GetSurface() { return surface_; }
  /// Marks R (client pixels) for the next paint cycle.
  void InvalidateRect(const TRect& R);
  /// True when some area waits for painting.
  bool HasInvalidArea() const { return !invalid_.empty(); }
  /// The bounding box of the invalid area.
  TRect InvalidBounds() const;
  /// Paints the invalid area now and tells the host what changed.
  void PaintInvalid();
  /// Paints R (client pixels) now: backgrounds and every control there.
  void PaintRect(const TRect& R);
  /// Paints everything, whether invalid or not.
  void PaintAll();
  /// Number of paint cycles run (for tests and benchmarks).
  uint64_t PaintCount() const { return paintCount_; }
  /// The area painted by the last paint cycle.
  TRect LastPaintedRect() const { return lastPainted_; }
  /// Tells the host that pixels in R changed outside a paint cycle (a control's own Paint).
  void SurfaceChanged(const TRect& R);

  // Input from the host (client pixels)
  /// A mouse press.
  void HostMouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
  /// A mouse move.
  void HostMouseMove(TShiftState Shift, int32_t X, int32_t Y);
  /// A mouse release.
  void HostMouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
  /// A wheel turn at (X, Y).
  void HostMouseWheel(TShiftState Shift, int32_t WheelDelta, int32_t X, int32_t Y);
  /// The mouse left the window.
  void HostMouseLeave();
  /// A key press; returns true when the platform used it (focus moved by Tab ...), so that
  /// no character must follow it.
  bool HostKeyDown(uint16_t Key, TShiftState Shift);
  /// A typed character (Windows-1252).
  void HostKeyPress(char Key);
  /// A key release.
  void HostKeyUp(uint16_t Key, TShiftState Shift);
  /// The user resized the window's client area.
  void HostResize(int32_t ClientW, int32_t ClientH);
  /// The user closed the window.
  void HostClose();
  /// The window got (true) or lost the keyboard focus.
  void HostActivate(bool Active);
  /// The next press does not complete a double click (hosts that replay separate clicks).
  void HostCancelDoubleClick() { lastDown_ = TComponentRef<TControl>(); }
  /// The control that holds the mouse capture; nullptr when none.
  TControl* GetCaptureControl() const { return capture_.Get(); }
  /// Gives the mouse capture to Control (nullptr releases it).
  void SetCaptureControl(TControl* Control);
  /// The control the mouse is over.
  TControl* GetHoverControl() const { return hover_.Get(); }
  /// The buttons held now (ssLeft, ssRight, ssMiddle).
  TShiftState ButtonsDown() const { return buttons_; }
  /// Forgets the buttons held and releases the mouse capture, without a release event: a menu
  /// the press opened took the press over and gets its release.
  void CancelMousePress();

  // Events
  TNotifyEvent OnCreate;           ///< fired at the first Show (or after loading)
  TNotifyEvent OnShow;             ///< the form is being shown
  TNotifyEvent OnHide;             ///< the form was hidden
  TCloseEvent OnClose;             ///< the form is closing
  TCloseQueryEvent OnCloseQuery;   ///< may the form close?
  TNotifyEvent OnActivate;         ///< the form became active
  TNotifyEvent OnDeactivate;       ///< the form stopped being active
  TNotifyEvent OnPaint;            ///< paint on GetCanvas() after the background
  TNotifyEvent OnDestroy;          ///< the form is being destroyed

protected:
  void Loaded() override;
  void PaintWindow(TCanvas& Canvas) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyPress(char& Key) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void TextChanged() override;
  /// Dialog keys: Tab and Shift+Tab move the focus, Enter clicks the default button, Esc the
  /// cancel button. Returns true when the key was used.
  virtual bool DialogKey(uint16_t Key, TShiftState Shift);

private:
  void DoCreateOnce();
  void PlaceOnShow();
  TControl* TargetAt(int32_t X, int32_t Y, TPoint& Local);
  void UpdateHover(int32_t X, int32_t Y);
  void UpdateCursor();

  TFormBorderStyle borderStyle_ = bsSizeable;
  TPosition position_ = poDesigned;
  TFormStyle formStyle_ = fsNormal;
  TModalResult modalResult_ = mrNone;
  bool modal_ = false;
  bool keyPreview_ = false;
  bool created_ = false;
  bool releasing_ = false;
  bool autoDismiss_ = false;
  TComponentRef<TWinControl> activeControl_;
  TBitmap surface_;
  std::vector<TRect> invalid_;
  uint64_t paintCount_ = 0;
  TRect lastPainted_{};
  TComponentRef<TControl> capture_;
  TComponentRef<TControl> hover_;
  TComponentRef<TControl> lastDown_;
  uint64_t lastDownTime_ = 0;
  TPoint lastDownPos_{};
  TMouseButton lastDownButton_ = mbLeft;
  bool lastDownWasDouble_ = false;
  TShiftState buttons_ = 0;
  bool swallowRelease_ = false;  // the press closed a drop-down list: its release goes nowhere
  HWND releaseWnd_ = 0;
};

/// A cursor picture: ARGB pixels (0xAARRGGBB, alpha 0 = transparent) and the hot spot.
struct TCursorImage {
  std::string Name;              ///< resource name or built-in name
  int32_t Width = 0;             ///< pixels
  int32_t Height = 0;            ///< pixels
  int32_t HotX = 0;              ///< hot spot column
  int32_t HotY = 0;              ///< hot spot row
  std::vector<uint32_t> Pixels;  ///< Width * Height words, rows top to bottom
  /// Pixel (x, y) (0 outside).
  uint32_t At(int32_t x, int32_t y) const {
    return (x < 0 || y < 0 || x >= Width || y >= Height) ? 0u : Pixels[static_cast<size_t>(y * Width + x)];
  }
};
/// A loaded cursor (LoadCursor); nullptr is no cursor.
using HCURSOR = const TCursorImage*;

/// The screen: cursor table, screen cursor, active form.
class TScreen : public TComponent {
public:
  TScreen();
  /// The screen cursor: crDefault lets each control's cursor show; any other value shows
  /// everywhere (crHourGlass during a long operation).
  TCursor GetCursor() const { return cursor_; }
  /// Sets the screen cursor.
  void SetCursor(TCursor Value);
  /// The cursor picture registered under number Index; built-in numbers always have one,
  /// other numbers fall back to the arrow.
  HCURSOR GetCursors(TCursor Index) const;
  /// Registers a cursor picture under number Index (nullptr removes the entry).
  void SetCursors(TCursor Index, HCURSOR Cursor);
  /// True when Index has an entry of its own.
  bool HasCursor(TCursor Index) const;
  /// The form that takes keyboard input; nullptr when none shows.
  TForm* GetActiveForm() const { return activeForm_.Get(); }
  /// Makes Form the active one (the forms and hosts do this).
  void SetActiveForm(TForm* Form);
  /// The control with the focus on the active form.
  TWinControl* GetActiveControl() const;
  /// Number of forms.
  int32_t GetFormCount() const;
  /// Form at index i (creation order).
  TForm* GetForms(int32_t i) const;
  /// Screen width in pixels.
  int32_t GetWidth() const;
  /// Screen height in pixels.
  int32_t GetHeight() const;
  /// Pixels per inch of the screen (96).
  int32_t GetPixelsPerInch() const { return 96; }
  /// The cursor the host shows now (screen cursor or that of the control under the mouse).
  TCursor GetShownCursor() const { return shown_; }
  /// Sets the cursor shown (forms do this when the mouse moves).
  void ShowCursor(TCursor Cursor);

private:
  TCursor cursor_ = crDefault;
  TCursor shown_ = crDefault;
  TCursor controlCursor_ = crDefault;
  std::map<TCursor, HCURSOR> cursors_;
  TComponentRef<TForm> activeForm_;
};

/// The screen object (created with the platform library).
extern TScreen* const Screen;

/// The module handle of LoadCursor: every package's resources share one registry.
using HINSTANCE = uintptr_t;
/// The module handle of the running program.
constexpr HINSTANCE HInstance = 0;
/// The cursor registered under Name (case-insensitive), or nullptr when there is none.
HCURSOR LoadCursor(HINSTANCE Instance, const std::string& Name);
/// The picture of a built-in cursor number (crArrow, crCross ...); the arrow for unknown ones.
HCURSOR LoadCursor(HINSTANCE Instance, TCursor BuiltIn);

} // namespace vek
