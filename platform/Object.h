// CObject with run-time class information: IsKindOf, RUNTIME_CLASS and dynamic creation, for the
// places that ask what kind of window or object they hold.
#pragma once

#include <cstring>

class CObject;

// One record stands for one class and points to its base's record. Classes are told apart by the
// address of the record, not by the name in it.
struct CRuntimeClass
{
    const char* m_lpszClassName;
    const CRuntimeClass* m_pBaseClass;
    CObject* (*m_pfnCreateObject)();

    // The object comes from new in the factory, so the caller owns it; a class without a factory
    // gives nullptr.
    CObject* CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }
    // Walks up the chain of bases starting at this record, so a class counts as derived from
    // itself. A null base matches nothing, because the loop ends before c is null.
    bool IsDerivedFrom(const CRuntimeClass* base) const
    {
        for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass)
            if (c == base)
                return true;
        return false;
    }
};

class CObject
{
public:
    virtual ~CObject() = default;
    virtual const CRuntimeClass* GetRuntimeClass() const { return &classCObject; }
    bool IsKindOf(const CRuntimeClass* c) const { return GetRuntimeClass()->IsDerivedFrom(c); }

    static inline const CRuntimeClass classCObject{"CObject", nullptr, nullptr};
};

// Pastes the member's name: RUNTIME_CLASS(CObject) becomes &CObject::classCObject.
#define RUNTIME_CLASS(cls) (&cls::class##cls)

// The macro leaves the access at public, so members declared after it need their own label.
#define DECLARE_DYNAMIC(cls)                                                                                 \
public:                                                                                                      \
    static const CRuntimeClass class##cls;                                                                   \
    const CRuntimeClass* GetRuntimeClass() const override { return &class##cls; }

// The null factory makes CreateObject return nullptr for such a class.
#define IMPLEMENT_DYNAMIC(cls, base) const CRuntimeClass cls::class##cls{#cls, RUNTIME_CLASS(base), nullptr};

#define DECLARE_DYNCREATE(cls)                                                                               \
    DECLARE_DYNAMIC(cls)                                                                                     \
    static CObject* CreateObject();

// new cls needs a default constructor, which may be private because the factory is a member.
#define IMPLEMENT_DYNCREATE(cls, base)                                                                       \
    CObject* cls::CreateObject() { return new cls; }                                                          \
    const CRuntimeClass cls::class##cls{#cls, RUNTIME_CLASS(base), &cls::CreateObject};

// DYNAMIC_DOWNCAST: the object as cls when it is one, else nullptr.
#define DYNAMIC_DOWNCAST(cls, obj)                                                                           \
    (((obj) && (obj)->IsKindOf(RUNTIME_CLASS(cls))) ? static_cast<cls*>(obj) : nullptr)
