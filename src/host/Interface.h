#pragma once

// The reference-counted root of every interface that crosses a module boundary,
// the counted smart pointer that holds references to it, and the base class that
// implements the count.
//
// Interfaces derive virtually from IInterface, so an object that implements
// several of them has one count and one QueryInterface, and a subclass adding an
// interface needs no forwarding code. Interface objects are made by MakeIntf and
// freed by their last Release; their destructors are not public.

#include "host/Guid.h"
#include "platform/Export.h"

#include <atomic>
#include <cstddef>
#include <type_traits>
#include <utility>

namespace ovintra::host {

class OV_EXPORT IInterface {
public:
    static constexpr TGUID IID = TGUID::Parse("{00000000-0000-0000-C000-000000000046}");

    // On success stores in *out a pointer to the asked interface carrying a new
    // reference and returns true; otherwise stores null and returns false.
    virtual bool QueryInterface(const TGUID& iid, void** out) = 0;
    // Both return the count after the change; Release frees the object at zero.
    virtual int AddRef() = 0;
    virtual int Release() = 0;

protected:
    ~IInterface() = default;
};

template <class T>
concept Interface = std::is_base_of_v<IInterface, T> && requires {
    T::IID;
};

// A counted reference. Copying adds a reference, destruction releases it.
template <class T>
class TIntfPtr {
public:
    TIntfPtr() = default;
    TIntfPtr(std::nullptr_t) {}
    // Shares a reference the caller already holds (adds one).
    explicit TIntfPtr(T* p) : p_(p) {
        if (p_) p_->AddRef();
    }
    TIntfPtr(const TIntfPtr& other) : TIntfPtr(other.p_) {}
    TIntfPtr(TIntfPtr&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> TIntfPtr(const TIntfPtr<U>& other)
        : TIntfPtr(static_cast<T*>(other.get())) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> TIntfPtr(TIntfPtr<U>&& other)
    noexcept : p_(other.Detach()) {}
    ~TIntfPtr() { reset(); }

    TIntfPtr& operator=(TIntfPtr other) noexcept {
        std::swap(p_, other.p_);
        return *this;
    }

    // Takes over a reference that was handed out (by QueryInterface, a factory
    // export or Detach) without adding one.
    static TIntfPtr Adopt(T* p) {
        TIntfPtr result;
        result.p_ = p;
        return result;
    }
    // Gives up the reference without releasing it.
    T* Detach() { return std::exchange(p_, nullptr); }

    void reset() {
        if (T* p = std::exchange(p_, nullptr)) p->Release();
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }

    // Asks the object for another of its interfaces; empty when it has none.
    template <Interface U>
    TIntfPtr<U> Query() const {
        void* out = nullptr;
        if (!p_ || !p_->QueryInterface(U::IID, &out)) return {};
        return TIntfPtr<U>::Adopt(static_cast<U*>(out));
    }

    friend bool operator==(const TIntfPtr& a, const TIntfPtr& b) { return a.p_ == b.p_; }
    friend bool operator==(const TIntfPtr& a, std::nullptr_t) { return a.p_ == nullptr; }

private:
    T* p_ = nullptr;
};

// Queries a borrowed interface pointer for another interface.
template <Interface U, class T>
TIntfPtr<U> QueryIntf(T* object) {
    return TIntfPtr<T>(object).template Query<U>();
}

// Implements the count and answers IInterface. A subclass answers its own
// interfaces in an override of QueryInterface and passes every other identifier
// on to its base.
class OV_EXPORT TInterfacedObject : public virtual IInterface {
public:
    bool QueryInterface(const TGUID& iid, void** out) override;
    int AddRef() override;
    int Release() override;
    int RefCount() const { return count_.load(); }

    TInterfacedObject(const TInterfacedObject&) = delete;
    TInterfacedObject& operator=(const TInterfacedObject&) = delete;

protected:
    // The object starts with one reference, which MakeIntf adopts, so handing
    // `this` out and back during construction cannot free it.
    TInterfacedObject() = default;
    virtual ~TInterfacedObject();
    // Runs at the last Release while the whole object still exists, so virtual
    // calls reach the subclass.
    virtual void BeforeDestruction() {}

    // Stores `intf` with a new reference in *out.
    template <class I>
    static bool Answer(I* intf, void** out) {
        if (!out) return false;
        intf->AddRef();
        *out = intf;
        return true;
    }

private:
    std::atomic<int> count_{1};
};

// The one way to make an interface object: the result holds its only reference.
template <class T, class... Args>
TIntfPtr<T> MakeIntf(Args&&... args) {
    return TIntfPtr<T>::Adopt(new T(std::forward<Args>(args)...));
}

}  // namespace ovintra::host
