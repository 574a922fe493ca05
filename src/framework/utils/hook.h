#pragma once

#include "framework/framework.h"

namespace Zavrolen::Utils {

/// The base of a small component that reacts to an event of one injected service.
template <class Service>
class Hook : public Component {
public:
    void Describe(Fields& fields) override { fields.Inject(service); }

protected:
    Ref<Service> service;
};

}  // namespace Zavrolen::Utils
