#pragma once
// Building forms from their descriptions (FormParser.h) with the classes and
// properties the units register (FormRegistry.h), and the embedded resources
// they name.
#include "platform/vcl/FormParser.h"
#include "platform/vcl/Handlers.h"

// Builds the controls of a parsed description into form (the root object's
// properties apply to the form itself) and binds events to the handlers.
// Throws EFormError for an unknown class, property, value or handler.
void BuildForm(TForm* form, const TFormObject& root, const std::string& fileName, const THandlerTable& handlers);

// Reads the embedded description named resourceName (type FORM) into form.
void ReadFormResource(TForm* form, const char* resourceName, const THandlerTable& handlers);
