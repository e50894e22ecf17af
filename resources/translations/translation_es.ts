<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>CLiveLib</name>
    <message>
        <source>Can not start video input, Maybe not connected ?</source>
        <translation>No se puede iniciar la entrada de vídeo, ¿quizá no está conectada?</translation>
    </message>
    <message>
        <source>Can not start audio I/O.
Please check the sample-rate or connections.
Input: %1
Output: %2</source>
        <translation>No se puede iniciar la E/S de audio.
Compruebe la frecuencia de muestreo o las conexiones.
Entrada: %1
Salida: %2</translation>
    </message>
    <message>
        <source>Audio error</source>
        <translation>Error de audio</translation>
    </message>
    <message>
        <source>&lt;b&gt;%1&lt;/b&gt;&lt;br&gt;Input: %2&lt;br&gt;Output: %3</source>
        <translation>&lt;b&gt;%1&lt;/b&gt;&lt;br&gt;Entrada: %2&lt;br&gt;Salida: %3</translation>
    </message>
    <message>
        <source>Free</source>
        <translation>Libre</translation>
    </message>
    <message>
        <source>Remaining</source>
        <translation>Restante</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Detener</translation>
    </message>
    <message>
        <source>Disk space reached lower limit of %1m</source>
        <translation>El espacio en disco alcanzó el límite inferior de %1m</translation>
    </message>
</context>
<context>
    <name>Intake</name>
    <message>
        <source>Load as Phonebook: </source>
        <translation>Cargar como agenda: </translation>
    </message>
    <message>
        <source>Backup data done</source>
        <translation>Copia de seguridad completada</translation>
    </message>
    <message>
        <source>All Data Saved to:
%1</source>
        <translation>Todos los datos guardados en:
%1</translation>
    </message>
    <message>
        <source>Backup data error</source>
        <translation>Error en la copia de seguridad</translation>
    </message>
    <message>
        <source>Restore data</source>
        <translation>Restaurar datos</translation>
    </message>
    <message>
        <source>Are you sure to restore all data from:
%1</source>
        <translation>¿Seguro que desea restaurar todos los datos de:
%1</translation>
    </message>
    <message>
        <source>Restore data error</source>
        <translation>Error al restaurar los datos</translation>
    </message>
    <message>
        <source>Restore data done</source>
        <translation>Restauración completada</translation>
    </message>
    <message>
        <source>All Data Restored

Application needs to restart</source>
        <translation>Todos los datos restaurados

El programa debe reiniciarse</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Added to station list:
</source>
        <translation>Añadida a la lista de estaciones:
</translation>
    </message>
</context>
<context>
    <name>about</name>
    <message>
        <source>About Info</source>
        <translation>Acerca de</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>Orvell</source>
        <translation>Orvell</translation>
    </message>
    <message>
        <source>&amp;copy; %1 Orvell. All rights reserved.</source>
        <translation>&amp;copy; %1 Orvell. Todos los derechos reservados.</translation>
    </message>
    <message>
        <source>ZENU Subscribe Build %1</source>
        <translation>ZENU Subscribe compilación %1</translation>
    </message>
    <message>
        <source>ZENU Subscribe V %1</source>
        <translation>ZENU Subscribe V %1</translation>
    </message>
</context>
<context>
    <name>asktocall</name>
    <message>
        <source>Dialog</source>
        <translation>Diálogo</translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation>Texto</translation>
    </message>
    <message>
        <source>Call</source>
        <translation>Llamar</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Hecho</translation>
    </message>
</context>
<context>
    <name>callwarning</name>
    <message>
        <source>Dialog</source>
        <translation>Diálogo</translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation>Texto</translation>
    </message>
    <message>
        <source>Pickup call</source>
        <translation>Contestar llamada</translation>
    </message>
    <message>
        <source>Ignore</source>
        <translation>Ignorar</translation>
    </message>
    <message>
        <source>Reject</source>
        <translation>Rechazar</translation>
    </message>
</context>
<context>
    <name>chooseaudioio</name>
    <message>
        <source>Select audio I/O</source>
        <translation>Seleccionar E/S de audio</translation>
    </message>
    <message>
        <source>Audio driver type</source>
        <translation>Tipo de controlador de audio</translation>
    </message>
    <message>
        <source>Wasapi Latency</source>
        <translation>Latencia Wasapi</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Predeterminado</translation>
    </message>
    <message>
        <source>ms</source>
        <translation>ms</translation>
    </message>
    <message>
        <source>Input FS = 44100 Hz </source>
        <translation>FS entrada = 44100 Hz </translation>
    </message>
    <message>
        <source>Output FS = 44100 Hz </source>
        <translation>FS salida = 44100 Hz </translation>
    </message>
    <message>
        <source>ASIO device</source>
        <translation>Dispositivo ASIO</translation>
    </message>
    <message>
        <source>ASIO
Control Panel</source>
        <translation>ASIO
Panel de control</translation>
    </message>
    <message>
        <source>Input device</source>
        <translation>Dispositivo de entrada</translation>
    </message>
    <message>
        <source>Mono</source>
        <translation>Mono</translation>
    </message>
    <message>
        <source>Stereo</source>
        <translation>Estéreo</translation>
    </message>
    <message>
        <source>5.1 Surround</source>
        <translation>5.1 Surround</translation>
    </message>
    <message>
        <source>7.1 Surround</source>
        <translation>7.1 Surround</translation>
    </message>
    <message>
        <source>audio input list</source>
        <translation>lista de entradas de audio</translation>
    </message>
    <message>
        <source>Input channel for mono stream:</source>
        <translation>Canal de entrada para flujo mono:</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Izquierda</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Derecha</translation>
    </message>
    <message>
        <source>Left+Right</source>
        <translation>Izquierda+Derecha</translation>
    </message>
    <message>
        <source>Output device</source>
        <translation>Dispositivo de salida</translation>
    </message>
    <message>
        <source>audio output list</source>
        <translation>lista de salidas de audio</translation>
    </message>
    <message>
        <source>Output channel:</source>
        <translation>Canal de salida:</translation>
    </message>
    <message>
        <source>Both</source>
        <translation>Ambos</translation>
    </message>
    <message>
        <source>Vela settings</source>
        <translation>Ajustes de Vela</translation>
    </message>
    <message>
        <source>Open Vela Controller App</source>
        <translation>Abrir la aplicación Vela Controller</translation>
    </message>
    <message>
        <source>Vela Control</source>
        <translation>Control Vela</translation>
    </message>
    <message>
        <source>TARVO settings</source>
        <translation>Ajustes de TARVO</translation>
    </message>
    <message>
        <source>Open Tarvo-D Controller app</source>
        <translation>Abrir la aplicación Tarvo-D Controller</translation>
    </message>
    <message>
        <source>TARVO-D Control</source>
        <translation>Control TARVO-D</translation>
    </message>
    <message>
        <source>Test Mic to Heaphones</source>
        <translation>Probar micrófono en auriculares</translation>
    </message>
    <message>
        <source>QPushButton { height: 2em; background: transparent; border-width: 6px; border-radius: 6px; border-image: url(:/pushbuttongray) 6 6 6 6 stretch; }
QPushButton:disabled { border-image: url(:/pushbuttonoffgray) 6 6 6 6 stretch; }
QPushButton:checked { border-image: url(:/pushbuttonsel) 6 6 6 6 stretch; }
QPushButton:pressed { border-image: url(:/pushbuttonselh) 6 6 6 6 stretch; }</source>
        <translation>QPushButton { height: 2em; background: transparent; border-width: 6px; border-radius: 6px; border-image: url(:/pushbuttongray) 6 6 6 6 stretch; }
QPushButton:disabled { border-image: url(:/pushbuttonoffgray) 6 6 6 6 stretch; }
QPushButton:checked { border-image: url(:/pushbuttonsel) 6 6 6 6 stretch; }
QPushButton:pressed { border-image: url(:/pushbuttonselh) 6 6 6 6 stretch; }</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>L</source>
        <translation>L</translation>
    </message>
    <message>
        <source>R</source>
        <translation>R</translation>
    </message>
    <message>
        <source>C</source>
        <translation>C</translation>
    </message>
    <message>
        <source>LFE</source>
        <translation>LFE</translation>
    </message>
    <message>
        <source>SL</source>
        <translation>SL</translation>
    </message>
    <message>
        <source>SR</source>
        <translation>SR</translation>
    </message>
    <message>
        <source>SLs</source>
        <translation>SLs</translation>
    </message>
    <message>
        <source>SRs</source>
        <translation>SRs</translation>
    </message>
    <message>
        <source>SLr</source>
        <translation>SLr</translation>
    </message>
    <message>
        <source>SRr</source>
        <translation>SRr</translation>
    </message>
    <message>
        <source>%1</source>
        <translation>%1</translation>
    </message>
    <message>
        <source>disabled</source>
        <translation>desactivado</translation>
    </message>
    <message>
        <source>removed</source>
        <translation>eliminado</translation>
    </message>
    <message>
        <source>unplugged</source>
        <translation>desconectado</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>device</source>
        <translation>dispositivo</translation>
    </message>
    <message>
        <source>input</source>
        <translation>entrada</translation>
    </message>
    <message>
        <source>output</source>
        <translation>salida</translation>
    </message>
    <message>
        <source>Your currently selected audio %1 is %2:
%3</source>
        <translation>Su %1 de audio seleccionado está %2:
%3</translation>
    </message>
    <message>
        <source>ASIO</source>
        <translation>ASIO</translation>
    </message>
    <message>
        <source>! Input FS = %1 Hz</source>
        <translation>! FS entrada = %1 Hz</translation>
    </message>
    <message>
        <source>! Output FS = %1 Hz</source>
        <translation>! FS salida = %1 Hz</translation>
    </message>
    <message>
        <source>Samplerates not Equal</source>
        <translation>Frecuencias de muestreo distintas</translation>
    </message>
    <message>
        <source>For Wasapi Shared, samplerates of input and output have to be the same !</source>
        <translation>¡Con Wasapi Shared, las frecuencias de entrada y salida deben ser iguales!</translation>
    </message>
</context>
<context>
    <name>choosestation</name>
    <message>
        <source>Select a station</source>
        <translation>Seleccionar una estación</translation>
    </message>
    <message>
        <source>New..</source>
        <translation>Nueva..</translation>
    </message>
    <message>
        <source>new</source>
        <translation>nueva</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Editar</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>delete</source>
        <translation>eliminar</translation>
    </message>
    <message>
        <source>Sort</source>
        <translation>Ordenar</translation>
    </message>
    <message>
        <source>clear</source>
        <translation>borrar</translation>
    </message>
    <message>
        <source>station list</source>
        <translation>lista de estaciones</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Hecho</translation>
    </message>
    <message>
        <source>Unsupported codec</source>
        <translation>Códec no compatible</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nombre</translation>
    </message>
    <message>
        <source>Last used</source>
        <translation>Último uso</translation>
    </message>
    <message>
        <source>Delete Station</source>
        <translation>Eliminar estación</translation>
    </message>
    <message>
        <source>Removing &quot;%1&quot;,
Are you sure ?</source>
        <translation>Eliminando &quot;%1&quot;,
¿está seguro?</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Quitar</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Actualizar</translation>
    </message>
    <message>
        <source>Open error</source>
        <translation>Error al abrir</translation>
    </message>
    <message>
        <source>Phonebook URL</source>
        <translation>URL de la agenda</translation>
    </message>
    <message>
        <source>Download error</source>
        <translation>Error de descarga</translation>
    </message>
    <message>
        <source>Too many redirections</source>
        <translation>Demasiadas redirecciones</translation>
    </message>
    <message>
        <source>Incorrect Phonebook type</source>
        <translation>Tipo de agenda incorrecto</translation>
    </message>
    <message>
        <source>Filename error</source>
        <translation>Error en el nombre de archivo</translation>
    </message>
    <message>
        <source>Can not overwrite local phonebook.
Please rename it on your webserver.</source>
        <translation>No se puede sobrescribir la agenda local.
Cambie su nombre en su servidor web.</translation>
    </message>
    <message>
        <source>Cannot be deciphered</source>
        <translation>No se puede descifrar</translation>
    </message>
    <message>
        <source>The stored key cannot read this phonebook now; it is kept and read again at the next start.</source>
        <translation>La clave guardada no puede leer esta agenda ahora; se conserva y se vuelve a leer en el próximo inicio.</translation>
    </message>
</context>
<context>
    <name>stationpincode</name>
    <message>
        <source>Enter Code</source>
        <translation>Introducir código</translation>
    </message>
    <message>
        <source>Station Name</source>
        <translation>Nombre de estación</translation>
    </message>
    <message>
        <source>Enter today's password for the station:</source>
        <translation>Introduzca la contraseña de hoy para la estación:</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
</context>
<context>
    <name>xplatform</name>
    <message>
        <source>Incoming call from:
</source>
        <translation>Llamada entrante de:
</translation>
    </message>
</context>
</TS>
