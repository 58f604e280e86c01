<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- A few real resource texts in English, for the tests of the texts' lookup, of the
     windows' retranslation and of the start-up. -->
<TS version="2.1" language="en">
<context>
    <name>ressources</name>
    <message>
        <source>FE_TitreRelais</source>
        <translation>QUARIMO Relay</translation>
    </message>
    <message>
        <source>FE_Fichier</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>FE_RelaisArrete</source>
        <translation>Relay stopped</translation>
    </message>
    <message>
        <source>PS_OngletAdresses</source>
        <translation>Address management</translation>
    </message>
    <message>
        <source>UC_TitreListe</source>
        <translation>Connected users</translation>
    </message>
    <message>
        <source>UC_Poste</source>
        <translation>Computer</translation>
    </message>
    <message>
        <source>UC_BaseAnnee</source>
        <translation>Year %1</translation>
    </message>
    <message>
        <source>TR_AppariementSansReponse</source>
        <translation>The main server opened no sub-connection for the computer at %s within %s.</translation>
    </message>
    <message>
        <source>TR_ActivationRelaisImpossible</source>
        <translation>The relay cannot be put in service.</translation>
    </message>
    <message>
        <source>JE_Anomalie</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>JE_Base</source>
        <translation>Database</translation>
    </message>
</context>
</TS>
