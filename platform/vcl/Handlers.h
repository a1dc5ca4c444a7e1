/*
 * Packs member functions of differing signatures into one THandler type, so they can be stored
 * side by side. The parameter list of the method passed to Bind selects the overload, which sets
 * Type and fills the one matching event field; read Type first, then only that field.
 */
#pragma once
// Event handlers that a form publishes by name, for its description to bind.
#include <map>
#include <string>

#include "platform/vcl/Forms.h"

struct THandler {
    enum class Kind { Notify, Mouse, MouseMove, Key, KeyPress, Close };
    // A default-made THandler also says Notify, so Type alone doesn't prove that a handler was
    // bound.
    Kind Type = Kind::Notify;
    TNotifyEvent Notify;
    TMouseEvent Mouse;
    TMouseMoveEvent MouseMove;
    TKeyEvent Key;
    TKeyPressEvent KeyPress;
    TCloseEvent CloseEvent;
};

// One overload per handler shape: Bind(this, &TMyForm::SomethingClick).
template <class F>
THandler Bind(F* self, void (F::*m)(TObject*))
{
    THandler h;
    h.Type = THandler::Kind::Notify;
    // Holds self as a plain pointer, so the object must outlive every copy of the handler.
    h.Notify = [self, m](TObject* s) { (self->*m)(s); };
    return h;
}

template <class F>
THandler Bind(F* self, void (F::*m)(TObject*, TMouseButton, TShiftState, int, int))
{
    THandler h;
    h.Type = THandler::Kind::Mouse;
    h.Mouse = [self, m](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { (self->*m)(s, b, sh, x, y); };
    return h;
}

template <class F>
THandler Bind(F* self, void (F::*m)(TObject*, TShiftState, int, int))
{
    THandler h;
    h.Type = THandler::Kind::MouseMove;
    // Without a TMouseButton parameter, a method lands here rather than in Mouse.
    h.MouseMove = [self, m](TObject* s, TShiftState sh, int x, int y) { (self->*m)(s, sh, x, y); };
    return h;
}

template <class F>
THandler Bind(F* self, void (F::*m)(TObject*, std::uint16_t&, TShiftState))
{
    THandler h;
    h.Type = THandler::Kind::Key;
    // The key passes by reference, so a change the method makes reaches the caller.
    h.Key = [self, m](TObject* s, std::uint16_t& k, TShiftState sh) { (self->*m)(s, k, sh); };
    return h;
}

template <class F>
THandler Bind(F* self, void (F::*m)(TObject*, char&))
{
    THandler h;
    h.Type = THandler::Kind::KeyPress;
    h.KeyPress = [self, m](TObject* s, char& k) { (self->*m)(s, k); };
    return h;
}

template <class F>
THandler Bind(F* self, void (F::*m)(TObject*, TCloseAction&))
{
    THandler h;
    h.Type = THandler::Kind::Close;
    h.CloseEvent = [self, m](TObject* s, TCloseAction& a) { (self->*m)(s, a); };
    return h;
}
