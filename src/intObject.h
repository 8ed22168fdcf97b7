#pragma once

class daeElement;

namespace zelvanor {

class intLibrary;

// Engine data attached to one element of the loaded COLLADA document. The library creates the
// object (and with it the still empty engine object) for every element of a registered type,
// and converts it the first time someone asks for it at the converted level.
class intObject {
public:
    intObject() = default;
    intObject(const intObject&) = delete;
    intObject& operator=(const intObject&) = delete;
    virtual ~intObject() = default;

    daeElement* getElement() const { return element; }

protected:
    // Makes the engine object for the element.
    virtual void createFrom(daeElement& element) = 0;
    // Fills the engine object from the element.
    virtual void fromCOLLADA() = 0;

    intLibrary& getLibrary() const { return *library; }

private:
    friend class intLibrary;
    enum class State { created, converting, converted };

    daeElement* element = nullptr;
    intLibrary* library = nullptr;
    State state = State::created;
};

}  // namespace zelvanor
