// Object: the base of everything a scene holds (game objects and components), with a name
// and a life token. Ref<T>: a weak handle that reads as null once its target is destroyed.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

namespace engine {

class Object;

// Shared between an object and every Ref to it; the object clears it when destroyed.
using LifeToken = std::shared_ptr<Object*>;

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }

    // False from the moment the object is destroyed (before its memory is released).
    bool alive() const { return *life_ != nullptr; }
    const LifeToken& life() const { return life_; }

    // A readable description for error messages, e.g. "Canvas/btn_Next" or "Level17 on 'Level17'".
    virtual std::string describe() const { return name_; }

protected:
    Object() : life_(std::make_shared<Object*>(this)) {}

private:
    friend class World;
    void mark_dead() { *life_ = nullptr; }

    std::string name_;
    LifeToken life_;
};

inline Object::~Object() { *life_ = nullptr; }

// Thrown when code dereferences a null Ref: a bug in a scene or script, reported with the
// holder and field so that it can be found, never undefined behaviour.
class NullRefError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

[[noreturn]] void throw_null_ref(const Object* holder, const char* field, const char* type_hint);

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { reset(target); }
    Ref(T& target) { reset(&target); }
    template <class U>
        requires std::is_base_of_v<T, U>
    Ref(const Ref<U>& other) : life_(other.token()) {}

    // A Ref that names itself in error messages (used for static Instance handles).
    static Ref named(const char* label) {
        Ref r;
        r.field_ = label;
        return r;
    }

    Ref& operator=(T* target) {
        reset(target);
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        life_.reset();
        return *this;
    }

    T* get() const { return life_ && *life_ ? static_cast<T*>(*life_) : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return checked(); }
    T& operator*() const { return *checked(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

    // Set by scene wiring so that a null dereference names the component and field.
    void label(const Object* holder, const char* field) {
        holder_ = holder;
        field_ = field;
    }
    const LifeToken& token() const { return life_; }

private:
    void reset(T* target) {
        if (target)
            life_ = static_cast<const Object*>(target)->life();
        else
            life_.reset();
    }
    T* checked() const {
        T* p = get();
        if (!p) throw_null_ref(holder_, field_, typeid(T).name());
        return p;
    }

    LifeToken life_;
    const Object* holder_ = nullptr;
    const char* field_ = nullptr;
};

}  // namespace engine
