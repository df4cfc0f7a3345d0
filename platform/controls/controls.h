#pragma once
// Controls: TControl (bounds, parent, look, mouse), TGraphicControl (no window: paints on its
// parent's surface), TWinControl (children, focus, keys) and TCustomControl (a windowed
// control with a canvas of its own).
//
// Painting model. Every form has a surface (a bitmap of its client size). A control paints
// through a canvas whose origin is the control's top-left and which never draws outside the
// control's visible rectangle on the form. Invalidate() marks the control's area; the next
// paint cycle of the loop fills that area with the parent backgrounds and paints every control
// that meets it in z-order (graphic controls of a parent below its windowed children), so a
// control that leaves pixels untouched shows what lies behind it. Repaint() runs that cycle
// for the control's area at once; Update() paints what is invalid now. A control may also call
// its own Paint() at any time: its canvas then draws straight onto the form, and whatever it
// drew over (its children, windowed controls above it, the hint box) paints again at the next
// cycle. Invalidations made while a cycle paints are painted in the same cycle.
//
// Painting elsewhere. PaintTo(Canvas, X, Y) draws the control and its visible children into
// any canvas (a bitmap, a printer page) with the control's top-left at (X, Y), inside that
// canvas's own clip and origin: the control's canvas is lent to the target for the duration,
// so Paint code runs unchanged. Nothing is re-parented and the form's surface is not touched.
// A control that shows what lies behind it (ShowsParentBackground) gets its parent's
// background painted there first, as on the form.
//
// Coordinates: Left/Top are relative to the parent's client area; mouse handlers get client
// coordinates of the control; ClientToScreen/ScreenToClient go through the form's position.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/controls/classes.h"
#include "platform/controls/messages.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/color.h"
#include "platform/graphics/font.h"
#include "platform/graphics/types.h"

namespace vek {

class TWinControl;
class TForm;
class TPopupMenu;

/// Placement of a control inside its parent's client area.
enum TAlign : uint8_t { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
/// Horizontal text alignment (ordinals 0, 1, 2).
enum TAlignment : uint8_t { taLeftJustify, taRightJustify, taCenter };
/// Vertical text placement.
enum TTextLayout : uint8_t { tlTop, tlCenter, tlBottom };

/// Edges a control keeps its distance to when the parent is resized (a bit set, TAnchors).
enum TAnchorKind : uint8_t { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
/// A bit set of TAnchorKind; the default is akLeft | akTop.
using TAnchors = uint8_t;

/// Behaviour flags of a control class (a bit set, TControlStyle).
enum TControlStyleFlag : uint32_t {
  csAcceptsControls = 1u << 0,  ///< may be the parent of other controls
  csCaptureMouse = 1u << 1,     ///< captures the mouse while a button is held
  csClickEvents = 1u << 2,      ///< press and release inside make a Click
  csFramed = 1u << 3,           ///< has a frame
  csSetCaption = 1u << 4,       ///< Name changes copy into an empty Caption
  csOpaque = 1u << 5,           ///< paints every pixel of its client area
  csDoubleClicks = 1u << 6,     ///< a second quick press makes a DblClick
  csFixedWidth = 1u << 7,       ///< width is fixed
  csFixedHeight = 1u << 8,      ///< height is fixed
  csReplicatable = 1u << 9,     ///< may be copied
  csNoStdEvents = 1u << 10,     ///< the standard mouse events are not fired
  csParentBackground = 1u << 11 ///< a windowed control that shows its parent's background
};
/// A bit set of TControlStyleFlag.
using TControlStyle = uint32_t;

/// Run-time flags of a control (a bit set, TControlState).
enum TControlStateFlag : uint32_t {
  csLButtonDown = 1u << 0,   ///< the left button went down in the control
  csClicked = 1u << 1,       ///< a click is pending on release
  csFocusing = 1u << 2,      ///< focus is moving to the control
  csCreating = 1u << 3,      ///< the control is being constructed
  csCustomPaint = 1u << 4,   ///< Paint is running
  csAlignmentNeeded = 1u << 5 ///< children must be aligned again
};
/// A bit set of TControlStateFlag.
using TControlState = uint32_t;

/// What a left press does with the control.
enum TDragMode : uint8_t { dmManual, dmAutomatic };
/// Kind of drag.
enum TDragKind : uint8_t { dkDrag, dkDock };

// Events
/// OnMouseDown/OnMouseUp: (Sender, Button, Shift, X, Y) in client pixels.
using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)>;
/// OnMouseMove: (Sender, Shift, X, Y).
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int32_t X, int32_t Y)>;
/// OnMouseWheel: (Sender, Shift, WheelDelta (120 per notch, positive away from the user),
/// MousePos in screen pixels, Handled).
using TMouseWheelEvent =
    std::function<void(TObject* Sender, TShiftState Shift, int32_t WheelDelta, TPoint MousePos, bool& Handled)>;
/// OnMouseWheelUp/OnMouseWheelDown: (Sender, Shift, MousePos, Handled).
using TMouseWheelUpDownEvent = std::function<void(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled)>;
/// OnKeyDown/OnKeyUp: (Sender, Key, Shift); setting Key to 0 stops further handling.
using TKeyEvent = std::function<void(TObject* Sender, uint16_t& Key, TShiftState Shift)>;
/// OnKeyPress: (Sender, Key); setting Key to 0 swallows the character.
using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;
/// OnCanResize: (Sender, NewWidth, NewHeight, Resize); clear Resize to refuse.
using TCanResizeEvent = std::function<void(TObject* Sender, int32_t& NewWidth, int32_t& NewHeight, bool& Resize)>;
/// OnContextPopup: (Sender, MousePos in client pixels, Handled).
using TContextPopupEvent = std::function<void(TObject* Sender, TPoint MousePos, bool& Handled)>;
/// OnStartDrag: (Sender). Drag and drop between controls is not implemented by the platform;
/// the drag events exist so that components can publish them.
using TStartDragEvent = std::function<void(TObject* Sender)>;
/// OnDragOver: (Sender, Source, X, Y, Accept).
using TDragOverEvent = std::function<void(TObject* Sender, TObject* Source, int32_t X, int32_t Y, bool& Accept)>;
/// OnDragDrop: (Sender, Source, X, Y).
using TDragDropEvent = std::function<void(TObject* Sender, TObject* Source, int32_t X, int32_t Y)>;
/// OnEndDrag: (Sender, Target, X, Y).
using TEndDragEvent = std::function<void(TObject* Sender, TObject* Target, int32_t X, int32_t Y)>;

/// Milliseconds within which a second press counts as a double click.
constexpr uint32_t DoubleClickTime = 500;

class TControl;

/// Size limits of a control in pixels; 0 means no limit. SetBounds and alignment keep the
/// control's size within them; when a minimum exceeds its maximum the minimum wins.
class TSizeConstraints : public TPersistent {
public:
  /// The limits of Control (which may be nullptr for a free-standing record).
  explicit TSizeConstraints(TControl* Control) : control_(Control) {}
  /// Copies the four limits of another TSizeConstraints and applies them.
  void Assign(const TPersistent* Source) override;
  /// Smallest width (0).
  int32_t GetMinWidth() const { return minWidth_; }
  /// Sets MinWidth (negative counts as 0) and resizes the control when needed.
  void SetMinWidth(int32_t Value) { Update(minWidth_, Value); }
  /// Largest width (0: none).
  int32_t GetMaxWidth() const { return maxWidth_; }
  /// Sets MaxWidth.
  void SetMaxWidth(int32_t Value) { Update(maxWidth_, Value); }
  /// Smallest height (0).
  int32_t GetMinHeight() const { return minHeight_; }
  /// Sets MinHeight.
  void SetMinHeight(int32_t Value) { Update(minHeight_, Value); }
  /// Largest height (0: none).
  int32_t GetMaxHeight() const { return maxHeight_; }
  /// Sets MaxHeight.
  void SetMaxHeight(int32_t Value) { Update(maxHeight_, Value); }
  /// Width and height brought within the limits.
  void Constrain(int32_t& Width, int32_t& Height) const;
  /// Fired after a limit changed.
  TNotifyEvent OnChange;

private:
  void Update(int32_t& Field, int32_t Value);
  TControl* control_;
  int32_t minWidth_ = 0, maxWidth_ = 0, minHeight_ = 0, maxHeight_ = 0;
};

/// A visual element: bounds, parent, look, mouse input.
class TControl : public TComponent {
public:
  explicit TControl(TComponent* AOwner);
  ~TControl() override;

  // Bounds (parent client pixels)
  /// Left edge in the parent's client area.
  int32_t GetLeft() const { return left_; }
  /// Sets Left.
  void SetLeft(int32_t Value) { SetBounds(Value, top_, width_, height_); }
  /// Top edge in the parent's client area.
  int32_t GetTop() const { return top_; }
  /// Sets Top.
  void SetTop(int32_t Value) { SetBounds(left_, Value, width_, height_); }
  /// Width in pixels.
  int32_t GetWidth() const { return width_; }
  /// Sets Width.
  void SetWidth(int32_t Value) { SetBounds(left_, top_, Value, height_); }
  /// Height in pixels.
  int32_t GetHeight() const { return height_; }
  /// Sets Height.
  void SetHeight(int32_t Value) { SetBounds(left_, top_, width_, Value); }
  /// Moves and sizes the control in one step (negative sizes count as 0). A size change
  /// asks OnCanResize, realigns the children and fires OnResize.
  virtual void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight);
  /// (Left, Top, Left + Width, Top + Height).
  TRect GetBoundsRect() const { return Bounds(left_, top_, width_, height_); }
  /// Sets the bounds from a rectangle.
  void SetBoundsRect(const TRect& R) { SetBounds(R.Left, R.Top, R.Width(), R.Height()); }
  /// Size limits that SetBounds and alignment honour (none at creation).
  TSizeConstraints& GetConstraints() { return constraints_; }
  const TSizeConstraints& GetConstraints() const { return constraints_; }
  /// Copies the limits of Value and applies them.
  void SetConstraints(const TSizeConstraints& Value) { constraints_.Assign(&Value); }
  /// The client area in client coordinates: (0, 0, ClientWidth, ClientHeight).
  virtual TRect GetClientRect() const;
  /// Width of the client area.
  int32_t GetClientWidth() const { return GetClientRect().Width(); }
  /// Height of the client area.
  int32_t GetClientHeight() const { return GetClientRect().Height(); }
  /// Sets the width so that the client area gets the given width.
  virtual void SetClientWidth(int32_t Value);
  /// Sets the height so that the client area gets the given height.
  virtual void SetClientHeight(int32_t Value);
  /// Offset of the client area's origin from the control's top-left (0, 0 unless framed).
  virtual TPoint GetClientOrigin() const { return TPoint{0, 0}; }

  /// Sets Name; a caption that still showed the old name follows it.
  void SetName(const std::string& NewName) override;

  // Placement
  /// The windowed control this one lies on; nullptr when none.
  TWinControl* GetParent() const { return parent_; }
  /// Moves the control onto AParent (nullptr removes it from its parent).
  virtual void SetParent(TWinControl* AParent);
  /// The form this control lies on (itself for a form); nullptr when it is on none.
  TForm* GetParentForm() const;
  /// Alignment inside the parent.
  TAlign GetAlign() const { return align_; }
  /// Sets Align and realigns the parent.
  void SetAlign(TAlign Value);
  /// Anchored edges.
  TAnchors GetAnchors() const { return anchors_; }
  /// Sets Anchors.
  void SetAnchors(TAnchors Value);
  /// Puts the control on top of its siblings.
  void BringToFront();
  /// Puts the control below its siblings.
  void SendToBack();

  // State
  /// True when the control is meant to be seen.
  bool GetVisible() const { return visible_; }
  /// Shows or hides the control.
  virtual void SetVisible(bool Value);
  /// SetVisible(true).
  void Show() { SetVisible(true); }
  /// SetVisible(false).
  void Hide() { SetVisible(false); }
  /// True when the control and all its parents are visible and it lies on a form that shows.
  bool GetShowing() const;
  /// True when the control reacts to input.
  bool GetEnabled() const { return enabled_; }
  /// Enables or disables the control (repaints it).
  virtual void SetEnabled(bool Value);
  /// True when the control and all its parents are enabled.
  bool IsEnabledInTree() const;
  /// Behaviour flags of the class.
  TControlStyle GetControlStyle() const { return controlStyle_; }
  /// Replaces the behaviour flags.
  void SetControlStyle(TControlStyle Value) { controlStyle_ = Value; }
  /// Run-time flags.
  TControlState GetControlState() const { return controlState_; }
  /// Replaces the run-time flags.
  void SetControlState(TControlState Value) { controlState_ = Value; }

  // Look
  /// Background colour.
  TColor GetColor() const { return color_; }
  /// Sets Color (ParentColor becomes false) and repaints.
  void SetColor(TColor Value);
  /// True when Color follows the parent's.
  bool GetParentColor() const { return parentColor_; }
  /// Sets ParentColor (takes the parent's colour at once when true).
  void SetParentColor(bool Value);
  /// The control's font; changing it repaints and clears ParentFont.
  TFont& GetFont() { return *font_; }
  const TFont& GetFont() const { return *font_; }
  /// Copies the settings of Value into the control's font.
  void SetFont(const TFont& Value) { font_->Assign(Value); }
  /// True when Font follows the parent's.
  bool GetParentFont() const { return parentFont_; }
  /// Sets ParentFont (takes the parent's font at once when true).
  void SetParentFont(bool Value);
  /// Caption or text of the control.
  const std::string& GetText() const { return text_; }
  /// Sets the text (fires CM_TEXTCHANGED, repaints).
  void SetText(const std::string& Value);
  /// Same as GetText.
  const std::string& GetCaption() const { return text_; }
  /// Same as SetText.
  void SetCaption(const std::string& Value) { SetText(Value); }
  /// Cursor number shown over the control (crDefault: the parent's, at the top an arrow).
  TCursor GetCursor() const { return cursor_; }
  /// Sets Cursor.
  void SetCursor(TCursor Value);
  /// The cursor in effect over the control (crDefault resolved through the parents).
  TCursor EffectiveCursor() const;
  /// Tool tip text ("short|long": the part before '|' is shown).
  const std::string& GetHint() const { return hint_; }
  /// Sets Hint.
  void SetHint(const std::string& Value) { hint_ = Value; }
  /// True when the hint is shown.
  bool GetShowHint() const { return showHint_; }
  /// Sets ShowHint (ParentShowHint becomes false).
  void SetShowHint(bool Value) { showHint_ = Value; parentShowHint_ = false; }
  /// True when ShowHint follows the parent's.
  bool GetParentShowHint() const { return parentShowHint_; }
  /// Sets ParentShowHint.
  void SetParentShowHint(bool Value) { parentShowHint_ = Value; }
  /// ShowHint resolved through ParentShowHint.
  bool EffectiveShowHint() const;
  /// Menu opened by a right click; nullptr when none.
  TPopupMenu* GetPopupMenu() const;
  /// Sets PopupMenu (the link is dropped when the menu is destroyed).
  void SetPopupMenu(TPopupMenu* Value);
  /// Drag mode (stored; dragging is up to the control).
  TDragMode GetDragMode() const { return dragMode_; }
  /// Sets DragMode.
  void SetDragMode(TDragMode Value) { dragMode_ = Value; }
  /// Drag cursor (stored).
  TCursor GetDragCursor() const { return dragCursor_; }
  /// Sets DragCursor.
  void SetDragCursor(TCursor Value) { dragCursor_ = Value; }
  /// Drag kind (stored).
  TDragKind GetDragKind() const { return dragKind_; }
  /// Sets DragKind.
  void SetDragKind(TDragKind Value) { dragKind_ = Value; }

  // Painting
  /// Marks the control's area for the next paint cycle.
  virtual void Invalidate();
  /// Paints the control's area now (parent background and every control there).
  virtual void Repaint();
  /// Same as Repaint.
  void Refresh() { Repaint(); }
  /// Paints whatever is invalid on the control's form now.
  virtual void Update();
  /// The control's rectangle in form client pixels, cut to its parents' client areas.
  TRect VisibleRectInForm() const;
  /// Top-left of the control in form client pixels.
  TPoint OriginInForm() const;
  /// Draws the control and its visible children into Canvas with the control's top-left at
  /// logical (X, Y), within Canvas's clip and origin, fonts at Canvas's resolution. Works for a
  /// control on no form or a hidden one; leaves parents, the form and its surface alone.
  /// Canvas's own pen, brush, font and clip are left as they were.
  void PaintTo(TCanvas& Canvas, int32_t X, int32_t Y);
  /// True when what lies behind the control shows through it: a graphic control without
  /// csOpaque (a Transparent label), a windowed control with csParentBackground.
  bool ShowsParentBackground() const;

  // Coordinates
  /// Client point to screen pixels.
  TPoint ClientToScreen(TPoint P) const;
  /// Screen point to client pixels.
  TPoint ScreenToClient(TPoint P) const;
  /// Client point to the parent's client coordinates.
  TPoint ClientToParent(TPoint P) const;

  // Mouse
  /// True while the control receives all mouse input.
  bool GetMouseCapture() const;
  /// Captures the mouse (true) or releases it.
  void SetMouseCapture(bool Value);

  // Messages
  /// A handle for timers and posted messages, allocated on first use and released with the
  /// control; messages to it go to WndProc.
  HWND GetHandle();
  /// True when GetHandle has allocated the handle.
  bool HasHandle() const { return handle_ != 0; }
  /// Delivers a message to WndProc at once; returns its Result.
  intptr_t Perform(uint32_t Msg, intptr_t WParam = 0, intptr_t LParam = 0);
  /// The message handler; override to handle messages of your own and call the inherited one.
  virtual void WndProc(TMessage& Message);

  // Events
  TNotifyEvent OnClick;                    ///< the control was clicked
  TNotifyEvent OnDblClick;                 ///< the control was double-clicked
  TMouseEvent OnMouseDown;                 ///< a mouse button went down
  TMouseMoveEvent OnMouseMove;             ///< the mouse moved
  TMouseEvent OnMouseUp;                   ///< a mouse button went up
  TMouseWheelEvent OnMouseWheel;           ///< the wheel turned
  TMouseWheelUpDownEvent OnMouseWheelUp;   ///< the wheel turned away from the user (unhandled by OnMouseWheel)
  TMouseWheelUpDownEvent OnMouseWheelDown; ///< the wheel turned toward the user
  TNotifyEvent OnMouseEnter;               ///< the mouse came over the control
  TNotifyEvent OnMouseLeave;               ///< the mouse left the control
  TNotifyEvent OnResize;                   ///< the size changed
  TCanResizeEvent OnCanResize;             ///< a size change is about to happen
  TContextPopupEvent OnContextPopup;       ///< a right click is about to open the popup menu
  TStartDragEvent OnStartDrag;             ///< published for components; not fired by the platform
  TDragOverEvent OnDragOver;               ///< published for components; not fired by the platform
  TDragDropEvent OnDragDrop;               ///< published for components; not fired by the platform
  TEndDragEvent OnEndDrag;                 ///< published for components; not fired by the platform

  // Input entry points (the form calls these; tests may call them too)
  /// A press at client (X, Y): capture, click bookkeeping, MouseDown (or DblClick + MouseDown
  /// with ssDouble for a second quick press).
  void DispatchMouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y, bool Double);
  /// A move at client (X, Y).
  void DispatchMouseMove(TShiftState Shift, int32_t X, int32_t Y);
  /// A release at client (X, Y): MouseUp, then Click when the press started here and the
  /// release lies inside; a right release opens PopupMenu.
  void DispatchMouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
  /// A wheel turn; returns true when handled.
  bool DispatchMouseWheel(TShiftState Shift, int32_t WheelDelta, TPoint MousePos);

  /// Paints the control at a paint cycle (the form calls it): prepares the canvas for Clip
  /// (form pixels) and calls PaintControl.
  void PaintAt(TBitmap& Surface, const TRect& Clip);

protected:
  // Handlers to override (call the inherited one to keep the events)
  /// A button went down; fires OnMouseDown.
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
  /// The mouse moved; fires OnMouseMove.
  virtual void MouseMove(TShiftState Shift, int32_t X, int32_t Y);
  /// A button went up; fires OnMouseUp.
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
  /// The control was clicked; fires OnClick.
  virtual void Click();
  /// The control was double-clicked; fires OnDblClick.
  virtual void DblClick();
  /// The wheel turned; fires OnMouseWheel, then OnMouseWheelUp/Down. True when handled.
  virtual bool DoMouseWheel(TShiftState Shift, int32_t WheelDelta, TPoint MousePos);
  /// Wheel away from the user; fires OnMouseWheelUp.
  virtual bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos);
  /// Wheel toward the user; fires OnMouseWheelDown.
  virtual bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos);
  /// The mouse came over the control; fires OnMouseEnter.
  virtual void MouseEnter();
  /// The mouse left the control; fires OnMouseLeave.
  virtual void MouseLeave();
  /// The size changed; fires OnResize.
  virtual void Resize();
  /// Asks OnCanResize; false refuses the new size.
  virtual bool CanResize(int32_t& NewWidth, int32_t& NewHeight);
  /// Paints the control (the canvas is ready). The default paints nothing.
  virtual void PaintControl(TCanvas& Canvas);
  /// The canvas of the control (TGraphicControl and TCustomControl expose it as GetCanvas).
  TCanvas& ControlCanvas();
  /// The font changed (also through ParentFont); the default repaints.
  virtual void FontChanged();
  /// The colour changed; the default repaints.
  virtual void ColorChanged();
  /// The text changed; the default repaints.
  virtual void TextChanged();
  /// Enabled changed; the default repaints.
  virtual void EnabledChanged();
  /// Visible changed.
  virtual void VisibleChanged();
  /// The parent changed.
  virtual void ParentChanged() {}
  /// Removes the control from view when a deferred Free waits for the dispatch to end.
  void FreeDeferred() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

  /// Stores bounds without side effects (for SetBounds overrides and alignment).
  void StoreBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight);

private:
  friend class TWinControl;
  friend class TForm;
  friend std::unique_ptr<TBitmap> PaintToBitmap(TControl& Control, TColor Background);
  void ParentFontChanged();
  void ParentColorChanged();
  void PrepareCanvas(const TRect* Clip);
  // Resets the canvas tools and runs PaintControl guarded; false when the control was freed.
  bool RunPaint(TCanvas& Canvas);
  // PaintTo in device pixels of Target: the control's top-left at At, nothing outside Clip.
  void PaintToDevice(TBitmap& Target, int32_t Ppi, TPoint At, const TRect& Clip, bool WithBackground);
  // Paints this control alone (no children) through its canvas lent to Target.
  void PaintOwnTo(TBitmap& Target, int32_t Ppi, TPoint At, const TRect& Clip);
  // What shows behind this control's area: the backgrounds of the parents that see through,
  // then this control's own painting. At is this control's top-left.
  void PaintBackgroundTo(TBitmap& Target, int32_t Ppi, TPoint At, const TRect& Clip);

  friend class TSizeConstraints;
  // Brings the current size within the constraints.
  void ConstraintsChanged();

  TWinControl* parent_ = nullptr;
  int32_t left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  TSizeConstraints constraints_{this};
  TAlign align_ = alNone;
  TAnchors anchors_ = akLeft | akTop;
  bool visible_ = true;
  bool enabled_ = true;
  TColor color_ = clWindow;
  bool parentColor_ = false;
  std::unique_ptr<TFont> font_;
  bool parentFont_ = true;
  bool fontFromParent_ = false;
  std::string text_;
  TCursor cursor_ = crDefault;
  std::string hint_;
  bool showHint_ = false;
  bool parentShowHint_ = true;
  TPopupMenu* popupMenu_ = nullptr;
  TDragMode dragMode_ = dmManual;
  TCursor dragCursor_ = crDrag;
  TDragKind dragKind_ = dkDrag;
  TControlStyle controlStyle_ = csCaptureMouse | csClickEvents | csSetCaption | csDoubleClicks;
  TControlState controlState_ = 0;
  HWND handle_ = 0;
  std::shared_ptr<TCanvas> canvas_;  // shared: PaintTo keeps it alive if Paint frees the control
  bool inPaint_ = false;
  // Anchoring: distances to the parent's right and bottom edges when last placed.
  int32_t anchorRight_ = 0, anchorBottom_ = 0;
  bool anchorValid_ = false;
};

/// A control without a window: it paints on its parent's surface.
class TGraphicControl : public TControl {
public:
  explicit TGraphicControl(TComponent* AOwner);
  /// The canvas: origin at the control's top-left, clipped to its visible rectangle.
  TCanvas& GetCanvas() { return ControlCanvas(); }

protected:
  /// Paints the control; override. The default paints nothing.
  virtual void Paint() {}
  void PaintControl(TCanvas& Canvas) override;
};

/// A control that can hold children and take the keyboard focus.
class TWinControl : public TControl {
public:
  explicit TWinControl(TComponent* AOwner);
  ~TWinControl() override;

  // Children (z-order: index 0 is the bottom)
  /// Number of child controls.
  int32_t GetControlCount() const { return static_cast<int32_t>(controls_.size()); }
  /// Child at 0-based index i in z-order; nullptr out of range.
  TControl* GetControl(int32_t i) const;
  /// Adds a child (SetParent does it).
  void InsertControl(TControl* AControl);
  /// Removes a child (SetParent does it).
  void RemoveControl(TControl* AControl);
  /// True when AControl is a child or deeper descendant.
  bool ContainsControl(const TControl* AControl) const;
  /// The topmost visible child at client point P (recursively when Deep), honouring
  /// enabled state unless AllowDisabled; nullptr when none.
  TControl* ControlAtPos(TPoint P, bool AllowDisabled, bool Deep = false) const;
  /// Sends Message to every child's WndProc.
  void Broadcast(TMessage& Message);
  /// Places the aligned children again.
  void Realign();
  /// Stops realignment until EnableAlign (nested).
  void DisableAlign() { ++alignDisabled_; }
  /// Resumes realignment (and realigns when the count reaches 0).
  void EnableAlign();

  // Focus and tab order
  /// True when the control and its parents are visible and enabled and it lies on a form.
  virtual bool CanFocus() const;
  /// True when the control has the keyboard focus.
  bool Focused() const;
  /// Gives the control the keyboard focus (EInvalidOperation when it cannot take it).
  virtual void SetFocus();
  /// True when Tab may move the focus to the control.
  bool GetTabStop() const { return tabStop_; }
  /// Sets TabStop.
  void SetTabStop(bool Value) { tabStop_ = Value; }
  /// Position in the parent's tab order (0-based); -1 without parent.
  int32_t GetTabOrder() const;
  /// Moves the control to that position of the tab order (clamped).
  void SetTabOrder(int32_t Value);
  /// The windowed children in tab order.
  std::vector<TWinControl*> TabList() const;
  /// The next (or previous) focusable control after CurControl in tab order within this
  /// control; wraps around. nullptr when none.
  TWinControl* FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop) const;
  /// Moves the focus to the next control after CurControl.
  void SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop);
  /// True once the control is on a form (its window exists).
  bool HandleAllocated() const;
  /// Runs CreateWnd for this control and its windowed descendants that have just come to lie
  /// on a form (the platform calls it when parents change and when a form is first shown).
  void UpdateWindowCreation();
  /// The rectangle (client pixels of this control) that the child Child may show in: the
  /// client area. A control whose frame holds children of its own (the grid's scroll bars)
  /// returns more for those.
  virtual TRect ChildArea(const TControl* Child) const;
  /// True when the control takes Key (Tab, Enter, Esc) itself while it has the focus, instead
  /// of the form moving the focus or clicking the default or cancel button. Default: false.
  virtual bool WantsKey(uint16_t Key) const;

  // Events
  TKeyEvent OnKeyDown;       ///< a key went down
  TKeyPressEvent OnKeyPress; ///< a character was typed
  TKeyEvent OnKeyUp;         ///< a key went up
  TNotifyEvent OnEnter;      ///< the control got the focus
  TNotifyEvent OnExit;       ///< the control lost the focus

  // Input entry points (the form calls these)
  /// Runs KeyDown.
  void DispatchKeyDown(uint16_t& Key, TShiftState Shift);
  /// Runs KeyPress.
  void DispatchKeyPress(char& Key);
  /// Runs KeyUp.
  void DispatchKeyUp(uint16_t& Key, TShiftState Shift);
  /// Runs DoEnter / DoExit (the form calls these when the focus moves).
  void DispatchEnter();
  /// Runs DoExit.
  void DispatchExit();

  void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;
  void WndProc(TMessage& Message) override;

  /// Paints the control and its children into Surface within Clip (form pixels).
  void PaintTree(TBitmap& Surface, const TRect& Clip);

protected:
  /// A key went down; fires OnKeyDown.
  virtual void KeyDown(uint16_t& Key, TShiftState Shift);
  /// A character was typed; fires OnKeyPress.
  virtual void KeyPress(char& Key);
  /// A key went up; fires OnKeyUp.
  virtual void KeyUp(uint16_t& Key, TShiftState Shift);
  /// The control got the focus; fires OnEnter.
  virtual void DoEnter();
  /// The control lost the focus; fires OnExit.
  virtual void DoExit();
  /// The window-creation step: runs once when the control first lies on a form (for a form:
  /// when it is first shown), and again after it was taken off every form and put back. Child
  /// controls already on the form have had theirs. Override to finish a setup that needs the
  /// window (HandleAllocated is true here); call the inherited one. Called from a constructor
  /// that sets a form as parent, it reaches only the classes constructed so far.
  virtual void CreateWnd() {}
  /// Places the aligned children inside Rect (client pixels).
  virtual void AlignControls(TControl* AControl, TRect& Rect);
  /// The client area left for aligned children (the client rect less any border).
  virtual TRect GetAlignRect() const { return GetClientRect(); }
  /// A left press focuses a control with TabStop.
  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  /// Fills the background (unless csOpaque) before PaintWindow.
  void PaintControl(TCanvas& Canvas) override;
  /// Paints the control's own content; the default paints nothing.
  virtual void PaintWindow(TCanvas&) {}
  void VisibleChanged() override;
  void EnabledChanged() override;

private:
  friend class TControl;
  friend class TForm;
  std::vector<TControl*> controls_;
  std::vector<TWinControl*> tabList_;
  bool tabStop_ = false;
  bool wndCreated_ = false;
  int alignDisabled_ = 0;
  bool aligning_ = false;
};

/// A windowed control with a canvas of its own; override Paint.
class TCustomControl : public TWinControl {
public:
  explicit TCustomControl(TComponent* AOwner);
  /// The canvas: origin at the control's top-left, clipped to its visible rectangle.
  TCanvas& GetCanvas() { return ControlCanvas(); }

protected:
  /// Paints the control; override. The default paints nothing.
  virtual void Paint() {}
  void PaintWindow(TCanvas& Canvas) override;
};

/// A picture of the control as PaintTo draws it, on a new pf24bit bitmap of its size (a form:
/// its client size) filled with Background, which stands in for the parent: a transparent
/// control shows Background, not its parent's pixels. The clipboard and RenderControl use it.
std::unique_ptr<TBitmap> PaintToBitmap(TControl& Control, TColor Background = clBtnFace);

/// Draws a 3D frame inside R: TopLeft colour on the left and top edges, BottomRight on the
/// right and bottom edges, Width pixels thick; R shrinks by the frame.
void Frame3D(TCanvas& Canvas, TRect& R, TColor TopLeft, TColor BottomRight, int32_t Width);

} // namespace vek
