#pragma once

// Registers every order class with the serialization registry. Every program that links
// the order objects has it added to the registry's first use (OrdreReseau.cpp), so an
// order read from the wire is found by its name.
void RecenserClassesOrdres();
