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
        <source>PulseAudio latency</source>
        <translation>Latencia PulseAudio</translation>
    </message>
    <message>
        <source>Latency</source>
        <translation>Latencia</translation>
    </message>
    <message>
        <source>Latency in milliseconds</source>
        <translation>Latencia en milisegundos</translation>
    </message>
    <message>
        <source>JACK
control</source>
        <translation>Control
JACK</translation>
    </message>
    <message>
        <source>JACK</source>
        <translation>JACK</translation>
    </message>
    <message>
        <source>JACK server</source>
        <translation>Servidor JACK</translation>
    </message>
    <message>
        <source>For PulseAudio (shared), samplerates of input and output have to be the same !</source>
        <translation>Para PulseAudio (compartido), las frecuencias de muestreo de entrada y salida deben ser iguales !</translation>
    </message>
    <message>
        <source>ALSA latency</source>
        <translation>Latencia ALSA</translation>
    </message>
    <message>
        <source>No sound card found</source>
        <translation>No se ha encontrado ninguna tarjeta de sonido</translation>
    </message>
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
        <source>The reply is larger than %1 MB.</source>
        <translation>La respuesta supera los %1 MB.</translation>
    </message>
    <message>
        <source>The reply did not end within %1 s.</source>
        <translation>La respuesta no terminó en %1 s.</translation>
    </message>
    <message>
        <source>The phonebook %1 could not be saved.
The file on disk is unchanged.</source>
        <translation>No se pudo guardar la agenda %1.
El archivo en el disco no ha cambiado.</translation>
    </message>
    <message>
        <source>Save error</source>
        <translation>Error al guardar</translation>
    </message>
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
<context>
    <name>ChooseURL</name>
    <message>
        <source>Add phonebook from a URL</source>
        <translation>Añadir agenda desde una URL</translation>
    </message>
    <message>
        <source>url</source>
        <translation>URL</translation>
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
    <name>Edit</name>
    <message>
        <source>Save error</source>
        <translation>Error al guardar</translation>
    </message>
    <message>
        <source>The playlist %1 could not be saved.
The file on disk is unchanged.</source>
        <translation>No se pudo guardar la lista de reproducción %1.
El archivo en el disco no ha cambiado.</translation>
    </message>
    <message>
        <source>These files cannot be played or their path is too long (%1 bytes at most) and were not added:
%2</source>
        <translation>Estos archivos no se pueden reproducir o su ruta es demasiado larga (%1 bytes como máximo) y no se añadieron:
%2</translation>
    </message>
    <message>
        <source>The video of %1 cannot be saved</source>
        <translation>El vídeo de %1 no se puede guardar</translation>
    </message>
    <message>
        <source>A playlist item's path holds %1 bytes at most:
%2</source>
        <translation>La ruta de un elemento de la lista tiene como máximo %1 bytes:
%2</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Hecho</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Renombrar</translation>
    </message>
    <message>
        <source>Create playlist</source>
        <translation>Crear lista de reproducción</translation>
    </message>
    <message>
        <source>FTP</source>
        <translation>FTP</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Importar</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Archivo</translation>
    </message>
    <message>
        <source>Publish</source>
        <translation>Publicar</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Editar</translation>
    </message>
    <message>
        <source>Adjust level in dB</source>
        <translation>Ajustar nivel en dB</translation>
    </message>
    <message>
        <source>to original file</source>
        <translation>al archivo original</translation>
    </message>
    <message>
        <source>Open ...</source>
        <translation>Abrir ...</translation>
    </message>
    <message>
        <source>Save as..</source>
        <translation>Guardar como..</translation>
    </message>
    <message>
        <source>Delete file</source>
        <translation>Eliminar archivo</translation>
    </message>
    <message>
        <source>Render</source>
        <translation>Renderizar</translation>
    </message>
    <message>
        <source>DIRA</source>
        <translation>DIRA</translation>
    </message>
    <message>
        <source>AFT</source>
        <translation>AFT</translation>
    </message>
    <message>
        <source>Accept</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Fade In</source>
        <translation>Fundido de entrada</translation>
    </message>
    <message>
        <source>Fade Out</source>
        <translation>Fundido de salida</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Cortar</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copiar</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>Insertar</translation>
    </message>
    <message>
        <source>Crop</source>
        <translation>Recortar</translation>
    </message>
    <message>
        <source>Revert</source>
        <translation>Revertir</translation>
    </message>
    <message>
        <source>Import file</source>
        <translation>Importar archivo</translation>
    </message>
    <message>
        <source>All supported files (*.wav *.mp2 *.mp3 *.mus *.bwf *.zpl);;Audio files (*.wav *.mp2 *.mp3 *.mus *.bwf);;Playlist (*.zpl)</source>
        <translation>Todos los archivos admitidos (*.wav *.mp2 *.mp3 *.mus *.bwf *.zpl);;Archivos de audio (*.wav *.mp2 *.mp3 *.mus *.bwf);;Lista de reproducción (*.zpl)</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nombre</translation>
    </message>
    <message>
        <source>Create a new playlist starting with </source>
        <translation>Crear una nueva lista de reproducción que empiece por </translation>
    </message>
    <message>
        <source>File exists</source>
        <translation>El archivo existe</translation>
    </message>
    <message>
        <source>Use </source>
        <translation>¿Usar </translation>
    </message>
    <message>
        <source>.zpl instead ?</source>
        <translation>.zpl en su lugar?</translation>
    </message>
    <message>
        <source>New Name</source>
        <translation>Nombre nuevo</translation>
    </message>
    <message>
        <source>Rename the playlist item</source>
        <translation>Renombrar el elemento de la lista de reproducción</translation>
    </message>
    <message>
        <source>Rename the file</source>
        <translation>Renombrar el archivo</translation>
    </message>
    <message>
        <source>This file is referred to by 1 other file.
Delete both files ?</source>
        <translation>Otro archivo hace referencia a este archivo.
¿Eliminar ambos archivos?</translation>
    </message>
    <message>
        <source>This file is referred to by %1 other files.
Delete all files ?</source>
        <translation>%1 archivos hacen referencia a este archivo.
¿Eliminar todos los archivos?</translation>
    </message>
    <message>
        <source>File referral</source>
        <translation>Referencia de archivo</translation>
    </message>
    <message>
        <source>Save the edited file to new file.</source>
        <translation>Guardar el archivo editado en un archivo nuevo.</translation>
    </message>
    <message>
        <source>File Exists, Overwrite ?</source>
        <translation>El archivo existe, ¿sobrescribir?</translation>
    </message>
    <message>
        <source>File error</source>
        <translation>Error de archivo</translation>
    </message>
    <message>
        <source>File cannot be saved</source>
        <translation>No se puede guardar el archivo</translation>
    </message>
    <message>
        <source>Save the whole playlist to a new uncompressed wave file.</source>
        <translation>Guardar toda la lista de reproducción en un nuevo archivo wave sin comprimir.</translation>
    </message>
    <message>
        <source>Save the selected area to a new uncompressed wave file.</source>
        <translation>Guardar la zona seleccionada en un nuevo archivo wave sin comprimir.</translation>
    </message>
    <message>
        <source> instead ?</source>
        <translation> en su lugar?</translation>
    </message>
</context>
<context>
    <name>EditorCore</name>
    <message>
        <source>The selection could not be stored in the file (is the disk full?).
Your file is unchanged.</source>
        <translation>No se pudo guardar la selección en el archivo (¿disco lleno?).
Su archivo no ha cambiado.</translation>
    </message>
    <message>
        <source>Accept level</source>
        <translation>Aceptar nivel</translation>
    </message>
    <message>
        <source>Fade In</source>
        <translation>Fundido de entrada</translation>
    </message>
    <message>
        <source>Fade Out</source>
        <translation>Fundido de salida</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Cortar</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copiar</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>Crop</source>
        <translation>Recortar</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>Insertar</translation>
    </message>
    <message>
        <source>Revert</source>
        <translation>Revertir</translation>
    </message>
    <message>
        <source>Undo (%1)</source>
        <translation>Deshacer (%1)</translation>
    </message>
    <message>
        <source>Redo (%1)</source>
        <translation>Rehacer (%1)</translation>
    </message>
    <message>
        <source>Edit failed</source>
        <translation>Error al editar</translation>
    </message>
    <message>
        <source>The edited version could not be written completely (is the disk full?).
Your file is unchanged.</source>
        <translation>No se pudo escribir completa la versión editada (¿está lleno el disco?).
Su archivo no ha cambiado.</translation>
    </message>
    <message>
        <source>The version before this edit could not be kept (is the disk full?).
Your file is unchanged.</source>
        <translation>No se pudo conservar la versión anterior a esta edición (¿está lleno el disco?).
Su archivo no ha cambiado.</translation>
    </message>
    <message>
        <source>The edited version could not replace your file.
Your file is unchanged.</source>
        <translation>La versión editada no pudo sustituir a su archivo.
Su archivo no ha cambiado.</translation>
    </message>
    <message>
        <source>Undo failed</source>
        <translation>Error al deshacer</translation>
    </message>
    <message>
        <source>The current version could not be kept for Redo (is the disk full?).
Your file is unchanged.</source>
        <translation>No se pudo conservar la versión actual para Rehacer (¿está lleno el disco?).
Su archivo no ha cambiado.</translation>
    </message>
    <message>
        <source>The earlier version could not replace your file.
Your file and its history are unchanged.</source>
        <translation>La versión anterior no pudo sustituir a su archivo.
Su archivo y su historial no han cambiado.</translation>
    </message>
    <message>
        <source>Redo failed</source>
        <translation>Error al rehacer</translation>
    </message>
    <message>
        <source>The current version could not be kept for Undo (is the disk full?).
Your file is unchanged.</source>
        <translation>No se pudo conservar la versión actual para Deshacer (¿está lleno el disco?).
Su archivo no ha cambiado.</translation>
    </message>
    <message>
        <source>The undone version could not replace your file.
Your file and its history are unchanged.</source>
        <translation>La versión deshecha no pudo sustituir a su archivo.
Su archivo y su historial no han cambiado.</translation>
    </message>
    <message>
        <source>Discard all %1 edit steps and go back to the file as it was?</source>
        <translation>¿Descartar los %1 pasos de edición y volver al archivo tal como era?</translation>
    </message>
    <message>
        <source>Revert failed</source>
        <translation>Error al revertir</translation>
    </message>
    <message>
        <source>The original version could not replace your file.
The edit history is kept.</source>
        <translation>La versión original no pudo sustituir a su archivo.
Se conserva el historial de edición.</translation>
    </message>
    <message>
        <source>Adjust level
%1 dB</source>
        <translation>Ajustar nivel
%1 dB</translation>
    </message>
    <message>
        <source>Level&lt;br&gt;&lt;a href=&quot;level=0&quot;&gt;&lt;span style=&quot; text-decoration: none; color:#0000ff;&quot;&gt;%1 dB&lt;/span&gt;&lt;/a&gt;</source>
        <translation>Nivel&lt;br&gt;&lt;a href=&quot;level=0&quot;&gt;&lt;span style=&quot; text-decoration: none; color:#0000ff;&quot;&gt;%1 dB&lt;/span&gt;&lt;/a&gt;</translation>
    </message>
    <message>
        <source>Level
%1 dB</source>
        <translation>Nivel
%1 dB</translation>
    </message>
    <message>
        <source>Action needed</source>
        <translation>Acción necesaria</translation>
    </message>
    <message>
        <source>You have not applied the level-change yet</source>
        <translation>Aún no ha aplicado el cambio de nivel</translation>
    </message>
</context>
<context>
    <name>ImportFile</name>
    <message>
        <source>Audio file import</source>
        <translation>Importación de archivo de audio</translation>
    </message>
    <message>
        <source>What do you want to do ?</source>
        <translation>¿Qué desea hacer?</translation>
    </message>
    <message>
        <source>Import to Recordings</source>
        <translation>Importar a Grabaciones</translation>
    </message>
    <message>
        <source>Import for FT</source>
        <translation>Importar para FT</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>File import</source>
        <translation>Importación de archivo</translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds no audio that can be imported.</source>
        <translation>&quot;%1&quot; no contiene audio que se pueda importar.</translation>
    </message>
</context>
<context>
    <name>LiveBase</name>
    <message>
        <source>No camera: the call goes on without video</source>
        <translation>No hay cámara: la llamada sigue sin vídeo</translation>
    </message>
    <message>
        <source>Button Guard</source>
        <translation>Protección de botón</translation>
    </message>
    <message>
        <source>This will stop the Live Stream.

Disconnect ?</source>
        <translation>Esto detendrá la emisión en directo.

¿Desconectar?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Sí</translation>
    </message>
    <message>
        <source>No</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Open file for playing</source>
        <translation>Abrir archivo para reproducir</translation>
    </message>
    <message>
        <source>All supported files (*.wav *.bwf *.zpl);;Audio files (*.wav *.bwf);;Playlist (*.zpl)</source>
        <translation>Todos los archivos admitidos (*.wav *.bwf *.zpl);;Archivos de audio (*.wav *.bwf);;Lista de reproducción (*.zpl)</translation>
    </message>
    <message>
        <source>Choose file to record to...</source>
        <translation>Elegir archivo para grabar...</translation>
    </message>
    <message>
        <source>Project Name</source>
        <translation>Nombre del proyecto</translation>
    </message>
    <message>
        <source>Construct a name for your new recordings:</source>
        <translation>Construya un nombre para sus nuevas grabaciones:</translation>
    </message>
    <message>
        <source>Play from... press me</source>
        <translation>Reproducir desde... púlseme</translation>
    </message>
</context>
<context>
    <name>LiveWindow</name>
    <message>
        <source>No audio received</source>
        <translation>No se recibe audio</translation>
    </message>
    <message>
        <source>Zenu Live</source>
        <translation>Zenu Live</translation>
    </message>
    <message>
        <source>Select a station...</source>
        <translation>Seleccione una estación...</translation>
    </message>
    <message>
        <source>Select a station</source>
        <translation>Seleccionar una estación</translation>
    </message>
    <message>
        <source>50:00</source>
        <translation>50:00</translation>
    </message>
    <message>
        <source>Invite guests via email</source>
        <translation>Invitar a invitados por correo electrónico</translation>
    </message>
    <message>
        <source>Record to... press me</source>
        <translation>Grabar en... púlseme</translation>
    </message>
    <message>
        <source>Choose file to record to...</source>
        <translation>Elegir archivo para grabar...</translation>
    </message>
    <message>
        <source>Choose file to record to</source>
        <translation>Elegir archivo para grabar</translation>
    </message>
    <message>
        <source>Play from... press me</source>
        <translation>Reproducir desde... púlseme</translation>
    </message>
    <message>
        <source>Open file for playing...</source>
        <translation>Abrir archivo para reproducir...</translation>
    </message>
    <message>
        <source>Open file for playing</source>
        <translation>Abrir archivo para reproducir</translation>
    </message>
    <message>
        <source>OUT

IN</source>
        <translation>SAL

ENT</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>Grabar</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Reproducir</translation>
    </message>
    <message>
        <source>Mic on/transmit</source>
        <translation>Micro activo/transmitir</translation>
    </message>
    <message>
        <source>Microphone on and transmit</source>
        <translation>Micrófono activo y transmitir</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Conectar</translation>
    </message>
    <message>
        <source>Mute Bell</source>
        <translation>Silenciar timbre</translation>
    </message>
    <message>
        <source>Headphone level</source>
        <translation>Nivel de auriculares</translation>
    </message>
    <message>
        <source>M</source>
        <translation>M</translation>
    </message>
    <message>
        <source>-20dB</source>
        <translation>-20dB</translation>
    </message>
    <message>
        <source>Headphone Mute/Unmute</source>
        <translation>Silenciar/activar auriculares</translation>
    </message>
    <message>
        <source>00:00:00</source>
        <translation>00:00:00</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Acerca de</translation>
    </message>
    <message>
        <source>Talk Back</source>
        <translation>Retorno</translation>
    </message>
    <message>
        <source>Dail Pad</source>
        <translation>Teclado de marcación</translation>
    </message>
    <message>
        <source>Mic level</source>
        <translation>Nivel de micro</translation>
    </message>
    <message>
        <source>Microphone level</source>
        <translation>Nivel del micrófono</translation>
    </message>
    <message>
        <source>Switch Cue On/Off</source>
        <translation>Escucha previa sí/no</translation>
    </message>
    <message>
        <source>Pincode incorrect</source>
        <translation>Código PIN incorrecto</translation>
    </message>
    <message>
        <source>Transmit warning</source>
        <translation>Aviso de transmisión</translation>
    </message>
    <message>
        <source>There is no codec destination set.
Waiting for a call...</source>
        <translation>No hay ningún destino de códec configurado.
Esperando una llamada...</translation>
    </message>
    <message>
        <source>Connect error</source>
        <translation>Error de conexión</translation>
    </message>
    <message>
        <source>Mic error</source>
        <translation>Error del micrófono</translation>
    </message>
    <message>
        <source>Tried to call </source>
        <translation>Se intentó llamar a </translation>
    </message>
    <message>
        <source>Incoming call from: </source>
        <translation>Llamada entrante de: </translation>
    </message>
    <message>
        <source>Wrong user name or password.</source>
        <translation>Nombre de usuario o contraseña incorrectos.</translation>
    </message>
    <message>
        <source>No answer</source>
        <translation>Sin respuesta</translation>
    </message>
    <message>
        <source>
But that user is not online.</source>
        <translation>
Pero ese usuario no está conectado.</translation>
    </message>
    <message>
        <source>
But that user cancelled the call.</source>
        <translation>
Pero ese usuario canceló la llamada.</translation>
    </message>
    <message>
        <source>
But that user is busy.</source>
        <translation>
Pero ese usuario está ocupado.</translation>
    </message>
    <message>
        <source>
But that address cannot be reached.</source>
        <translation>
Pero no se puede llegar a esa dirección.</translation>
    </message>
    <message>
        <source>
But that user refused the requested format.</source>
        <translation>
Pero ese usuario rechazó el formato solicitado.</translation>
    </message>
    <message>
        <source>
But that user does not seem to exist.</source>
        <translation>
Pero ese usuario no parece existir.</translation>
    </message>
    <message>
        <source>Call refused by SIP server.
Maybe you're not registered ?</source>
        <translation>Llamada rechazada por el servidor SIP.
¿Quizá no está registrado?</translation>
    </message>
    <message>
        <source>Malformed response received.</source>
        <translation>Se recibió una respuesta mal formada.</translation>
    </message>
    <message>
        <source>SIP Server down.</source>
        <translation>Servidor SIP caído.</translation>
    </message>
    <message>
        <source>Time out.
No input stream anymore.</source>
        <translation>Tiempo agotado.
Ya no hay flujo de entrada.</translation>
    </message>
    <message>
        <source>SIP registering..</source>
        <translation>Registrando en SIP..</translation>
    </message>
    <message>
        <source>SIP Server not known,</source>
        <translation>Servidor SIP desconocido,</translation>
    </message>
    <message>
        <source>Can not register.
Maybe username or password wrong ?</source>
        <translation>No se puede registrar.
¿Quizá el usuario o la contraseña son incorrectos?</translation>
    </message>
    <message>
        <source>Mic Mute On/Off</source>
        <translation>Silenciar micro sí/no</translation>
    </message>
    <message>
        <source>Headphone level
%1 dB</source>
        <translation>Nivel de auriculares
%1 dB</translation>
    </message>
</context>
<context>
    <name>MicPopup</name>
    <message>
        <source>Monitor</source>
        <translation>Monitor</translation>
    </message>
    <message>
        <source>CUE</source>
        <translation>ESCUCHA</translation>
    </message>
    <message>
        <source>Pre output monitor</source>
        <translation>Monitor antes de la salida</translation>
    </message>
    <message>
        <source>CUE POST OUTPUT FADER</source>
        <translation>ESCUCHA TRAS FADER DE SALIDA</translation>
    </message>
    <message>
        <source>Mute Microphone</source>
        <translation>Silenciar micrófono</translation>
    </message>
    <message>
        <source>MUTE</source>
        <translation>SILENCIO</translation>
    </message>
    <message>
        <source>Lo Cut filter</source>
        <translation>Filtro de graves</translation>
    </message>
    <message>
        <source>LO CUT</source>
        <translation>CORTE GRAVES</translation>
    </message>
    <message>
        <source>Stereo or Mono input</source>
        <translation>Entrada estéreo o mono</translation>
    </message>
    <message>
        <source>STEREO</source>
        <translation>ESTÉREO</translation>
    </message>
    <message>
        <source>Monitor level in dB</source>
        <translation>Nivel de monitor en dB</translation>
    </message>
    <message>
        <source>dB</source>
        <translation>dB</translation>
    </message>
    <message>
        <source>CUE  LEVEL</source>
        <translation>NIVEL  ESCUCHA</translation>
    </message>
</context>
<context>
    <name>Player</name>
    <message>
        <source>Sound File Player</source>
        <translation>Reproductor de archivos de sonido</translation>
    </message>
    <message>
        <source>Favorite</source>
        <translation>Favoritos</translation>
    </message>
    <message>
        <source>Pinned Files</source>
        <translation>Archivos fijados</translation>
    </message>
    <message>
        <source>Sort List</source>
        <translation>Ordenar lista</translation>
    </message>
    <message>
        <source>Play mode</source>
        <translation>Modo de reproducción</translation>
    </message>
    <message>
        <source>Containers</source>
        <translation>Contenedores</translation>
    </message>
    <message>
        <source>Sound Files</source>
        <translation>Archivos de sonido</translation>
    </message>
    <message>
        <source>Pinned files</source>
        <translation>Archivos fijados</translation>
    </message>
    <message>
        <source>Add Folder, Drive or Cloud</source>
        <translation>Añadir carpeta, unidad o nube</translation>
    </message>
    <message>
        <source>Add container</source>
        <translation>Añadir contenedor</translation>
    </message>
    <message>
        <source>Remove Container</source>
        <translation>Quitar contenedor</translation>
    </message>
    <message>
        <source>Favorite Containers list</source>
        <translation>Lista de contenedores favoritos</translation>
    </message>
    <message>
        <source>Sorting options</source>
        <translation>Opciones de ordenación</translation>
    </message>
    <message>
        <source>File playing options</source>
        <translation>Opciones de reproducción de archivos</translation>
    </message>
    <message>
        <source>Sound File list</source>
        <translation>Lista de archivos de sonido</translation>
    </message>
    <message>
        <source>Add to Pinned list</source>
        <translation>Añadir a la lista de fijados</translation>
    </message>
    <message>
        <source>Remove from Pinned list</source>
        <translation>Quitar de la lista de fijados</translation>
    </message>
    <message>
        <source>Pinned File list</source>
        <translation>Lista de archivos fijados</translation>
    </message>
    <message>
        <source>Solo</source>
        <translation>Solo</translation>
    </message>
    <message>
        <source>Switch Solo On/Off : Only the file is heard</source>
        <translation>Solo sí/no: solo se oye el archivo</translation>
    </message>
    <message>
        <source>Switch Solo On Off</source>
        <translation>Solo sí no</translation>
    </message>
    <message>
        <source>Play level</source>
        <translation>Nivel de reproducción</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Detener</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Reproducir</translation>
    </message>
    <message>
        <source>Space</source>
        <translation>Space</translation>
    </message>
    <message>
        <source>by Time</source>
        <translation>por hora</translation>
    </message>
    <message>
        <source>by Size</source>
        <translation>por tamaño</translation>
    </message>
    <message>
        <source>Reversed</source>
        <translation>Invertido</translation>
    </message>
    <message>
        <source>Play Mode</source>
        <translation>Modo de reproducción</translation>
    </message>
    <message>
        <source>Double click</source>
        <translation>Doble clic</translation>
    </message>
    <message>
        <source>Play - Stop</source>
        <translation>Reproducir - Detener</translation>
    </message>
    <message>
        <source>Play on Hit</source>
        <translation>Reproducir al pulsar</translation>
    </message>
    <message>
        <source>Loop - Stop</source>
        <translation>Bucle - Detener</translation>
    </message>
    <message>
        <source>Set:</source>
        <translation>Establecer:</translation>
    </message>
    <message>
        <source>Set Alias</source>
        <translation>Establecer alias</translation>
    </message>
    <message>
        <source>Set Shortkey</source>
        <translation>Establecer tecla rápida</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Ninguno</translation>
    </message>
    <message>
        <source>Add a wav file container</source>
        <translation>Añadir un contenedor de archivos wav</translation>
    </message>
    <message>
        <source>Play level
%1 dB</source>
        <translation>Nivel de reproducción
%1 dB</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>File not found</source>
        <translation>Archivo no encontrado</translation>
    </message>
    <message>
        <source>Unsupported sample-rate.</source>
        <translation>Frecuencia de muestreo no admitida.</translation>
    </message>
    <message>
        <source>Only 16, 24 or 32-bit files allowed.</source>
        <translation>Solo se admiten archivos de 16, 24 o 32 bits.</translation>
    </message>
    <message>
        <source>File error %1</source>
        <translation>Error de archivo %1</translation>
    </message>
    <message>
        <source>Unsupported data Format %1</source>
        <translation>Formato de datos no admitido %1</translation>
    </message>
    <message>
        <source>Can not load playlist</source>
        <translation>No se puede cargar la lista de reproducción</translation>
    </message>
    <message>
        <source>At least one file has %1</source>
        <translation>Al menos un archivo tiene %1</translation>
    </message>
    <message>
        <source>Maybe a referred file doesn't exist?</source>
        <translation>¿Quizá no existe un archivo referido?</translation>
    </message>
    <message>
        <source>Can not load file</source>
        <translation>No se puede cargar el archivo</translation>
    </message>
    <message>
        <source>Mic level
%1 dB</source>
        <translation>Nivel de micro
%1 dB</translation>
    </message>
</context>
<context>
    <name>addstation</name>
    <message>
        <source>Edit station</source>
        <translation>Editar estación</translation>
    </message>
    <message>
        <source>name</source>
        <translation>nombre</translation>
    </message>
    <message>
        <source>The station's name in the phonebook.</source>
        <translation>El nombre de la estación en la agenda.</translation>
    </message>
    <message>
        <source>protocol</source>
        <translation>protocolo</translation>
    </message>
    <message>
        <source>RTP: plain RTP to IP:PORT. SC-RTP: the same stream sent over every active network interface, and over IPv4 and IPv6 where both ends allow. SIP (N/ACIP): a call through a SIP server or straight to the remote codec. SHOUTcast and Icecast: a stream to a streaming server.</source>
        <translation>RTP: RTP simple a IP:PUERTO. SC-RTP: el mismo flujo enviado por cada interfaz de red activa, y por IPv4 e IPv6 donde ambos extremos lo permitan. SIP (N/ACIP): una llamada a través de un servidor SIP o directamente al códec remoto. SHOUTcast e Icecast: un flujo hacia un servidor de streaming.</translation>
    </message>
    <message>
        <source>destination</source>
        <translation>destino</translation>
    </message>
    <message>
        <source>RTP: IP:PORT or URL:PORT, or SRV: and a DNS SRV record. SIP: the remote codec's user part and the SIP server joined by @, or the codec alone. SHOUTcast and Icecast: IP:PORT or URL:PORT.</source>
        <translation>RTP: IP:PUERTO o URL:PUERTO, o SRV: y un registro DNS SRV. SIP: la parte de usuario del códec remoto y el servidor SIP unidos por @, o solo el códec. SHOUTcast e Icecast: IP:PUERTO o URL:PUERTO.</translation>
    </message>
    <message>
        <source>stun</source>
        <translation>stun</translation>
    </message>
    <message>
        <source>The STUN server, a URL or an address; used only for SIP.</source>
        <translation>El servidor STUN, una URL o una dirección; solo se usa para SIP.</translation>
    </message>
    <message>
        <source>title</source>
        <translation>título</translation>
    </message>
    <message>
        <source>The stream title sent to the streaming server.</source>
        <translation>El título del flujo enviado al servidor de streaming.</translation>
    </message>
    <message>
        <source>user</source>
        <translation>usuario</translation>
    </message>
    <message>
        <source>Your own log-on for SIP, SHOUTcast or Icecast.</source>
        <translation>Su propio inicio de sesión para SIP, SHOUTcast o Icecast.</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Predeterminado</translation>
    </message>
    <message>
        <source>password</source>
        <translation>contraseña</translation>
    </message>
    <message>
        <source>Your own password for SIP, SHOUTcast or Icecast.</source>
        <translation>Su propia contraseña para SIP, SHOUTcast o Icecast.</translation>
    </message>
    <message>
        <source>mount</source>
        <translation>punto de montaje</translation>
    </message>
    <message>
        <source>The mount point on a SHOUTcast or Icecast server.</source>
        <translation>El punto de montaje en un servidor SHOUTcast o Icecast.</translation>
    </message>
    <message>
        <source>answer</source>
        <translation>respuesta</translation>
    </message>
    <message>
        <source>description</source>
        <translation>descripción</translation>
    </message>
    <message>
        <source>The stream description for SHOUTcast and Icecast.</source>
        <translation>La descripción del flujo para SHOUTcast e Icecast.</translation>
    </message>
    <message>
        <source>format</source>
        <translation>formato</translation>
    </message>
    <message>
        <source>The format of the outgoing stream.</source>
        <translation>El formato del flujo saliente.</translation>
    </message>
    <message>
        <source>channels</source>
        <translation>canales</translation>
    </message>
    <message>
        <source>sample rate</source>
        <translation>frecuencia de muestreo</translation>
    </message>
    <message>
        <source>The sample rate of the outgoing stream.</source>
        <translation>La frecuencia de muestreo del flujo saliente.</translation>
    </message>
    <message>
        <source>bitrate</source>
        <translation>tasa de bits</translation>
    </message>
    <message>
        <source>The bit rate of the outgoing stream.</source>
        <translation>La tasa de bits del flujo saliente.</translation>
    </message>
    <message>
        <source>frames</source>
        <translation>tramas</translation>
    </message>
    <message>
        <source>How many audio frames go into one packet. Each entry shows the gross bit rate Rb and the packets per second; fewer packets ease the network at a little more delay.</source>
        <translation>Cuántas tramas de audio van en un paquete. Cada entrada muestra la tasa de bits bruta Rb y los paquetes por segundo; menos paquetes alivian la red a cambio de algo más de retardo.</translation>
    </message>
    <message>
        <source>jitter
buffer(ms)</source>
        <translation>búfer de
jitter (ms)</translation>
    </message>
    <message>
        <source>jitter buffer(ms)</source>
        <translation>búfer de jitter (ms)</translation>
    </message>
    <message>
        <source>Extra buffer for the returning stream only.</source>
        <translation>Búfer adicional solo para el flujo de retorno.</translation>
    </message>
    <message>
        <source>dynamic jitter
buffer(ms)</source>
        <translation>búfer de jitter
dinámico (ms)</translation>
    </message>
    <message>
        <source>dynamic jitter buffer(ms)</source>
        <translation>búfer de jitter dinámico (ms)</translation>
    </message>
    <message>
        <source>Dynamic buffer range for the returning stream only.</source>
        <translation>Rango de búfer dinámico solo para el flujo de retorno.</translation>
    </message>
    <message>
        <source>Talk Back mode ( Push to Talk )</source>
        <translation>Modo de retorno ( pulsar para hablar )</translation>
    </message>
    <message>
        <source>VIDEO</source>
        <translation>VÍDEO</translation>
    </message>
    <message>
        <source>Auto Record on</source>
        <translation>Grabación automática activada</translation>
    </message>
    <message>
        <source>resolution</source>
        <translation>resolución</translation>
    </message>
    <message>
        <source>framerate</source>
        <translation>fotogramas por segundo</translation>
    </message>
    <message>
        <source>video bitrate</source>
        <translation>tasa de bits de vídeo</translation>
    </message>
    <message>
        <source>full frame
interval</source>
        <translation>intervalo de
fotograma completo</translation>
    </message>
    <message>
        <source>full frame interval</source>
        <translation>intervalo de fotograma completo</translation>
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
        <source>Add a station</source>
        <translation>Añadir una estación</translation>
    </message>
    <message>
        <source>The %1 is too long: a station keeps at most %2 bytes there.</source>
        <translation>El campo %1 es demasiado largo: una estación guarda como máximo %2 bytes en él.</translation>
    </message>
</context>
<context>
    <name>choosename</name>
    <message>
        <source>Automated Begin</source>
        <translation>Inicio automático</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nombre</translation>
    </message>
    <message>
        <source>Automated End</source>
        <translation>Final automático</translation>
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
        <source>None</source>
        <translation>Ninguno</translation>
    </message>
    <message>
        <source>File Counter</source>
        <translation>Contador de archivos</translation>
    </message>
    <message>
        <source>DateTime stamp</source>
        <translation>Marca de fecha y hora</translation>
    </message>
    <message>
        <source>Use Project Name</source>
        <translation>Usar nombre del proyecto</translation>
    </message>
    <message>
        <source>Use Station Name</source>
        <translation>Usar nombre de la estación</translation>
    </message>
    <message>
        <source>Caller Id</source>
        <translation>Identificador de llamada</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Zenu Live</source>
        <translation>Zenu Live</translation>
    </message>
    <message>
        <source>Open file for playing...</source>
        <translation>Abrir archivo para reproducir...</translation>
    </message>
    <message>
        <source>Choose file to record to...</source>
        <translation>Elegir archivo para grabar...</translation>
    </message>
    <message>
        <source>From a file</source>
        <translation>Desde un archivo</translation>
    </message>
    <message>
        <source>From a URL</source>
        <translation>Desde una URL</translation>
    </message>
    <message>
        <source>Add Station...</source>
        <translation>Añadir estación...</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Salir</translation>
    </message>
    <message>
        <source>Sound file Player</source>
        <translation>Reproductor de archivos de sonido</translation>
    </message>
    <message>
        <source>Audio Editor</source>
        <translation>Editor de audio</translation>
    </message>
    <message>
        <source>FTP</source>
        <translation>FTP</translation>
    </message>
    <message>
        <source>Select a station...</source>
        <translation>Seleccionar una estación...</translation>
    </message>
    <message>
        <source>Select audio I/O...</source>
        <translation>Seleccionar E/S de audio...</translation>
    </message>
    <message>
        <source>Select video ...</source>
        <translation>Seleccionar vídeo ...</translation>
    </message>
    <message>
        <source>Select video</source>
        <translation>Seleccionar vídeo</translation>
    </message>
    <message>
        <source>Options...</source>
        <translation>Opciones...</translation>
    </message>
    <message>
        <source>Keyboard shortcuts ...</source>
        <translation>Atajos de teclado ...</translation>
    </message>
    <message>
        <source>Edit keyboard shortcuts</source>
        <translation>Editar atajos de teclado</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Acerca de</translation>
    </message>
    <message>
        <source>available</source>
        <translation>disponible</translation>
    </message>
    <message>
        <source>away</source>
        <translation>ausente</translation>
    </message>
    <message>
        <source>on the phone</source>
        <translation>al teléfono</translation>
    </message>
    <message>
        <source>busy</source>
        <translation>ocupado</translation>
    </message>
    <message>
        <source>offline</source>
        <translation>desconectado</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Archivo</translation>
    </message>
    <message>
        <source>Add Phonebook</source>
        <translation>Añadir agenda</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>Herramientas</translation>
    </message>
    <message>
        <source>Presence</source>
        <translation>Presencia</translation>
    </message>
    <message>
        <source>Add phonebook from a file</source>
        <translation>Añadir agenda desde un archivo</translation>
    </message>
    <message>
        <source>csv Files (*.csv)</source>
        <translation>Archivos csv (*.csv)</translation>
    </message>
    <message>
        <source>Load PhoneBook</source>
        <translation>Cargar agenda</translation>
    </message>
    <message>
        <source>Phone book loaded succesfully</source>
        <translation>Agenda cargada correctamente</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Due to current system policies,&lt;br&gt;a recording can not be created at this location:&lt;br&gt;&lt;b&gt;%1&lt;/b&gt;&lt;br&gt;Please choose a different recording location in Options</source>
        <translation>Debido a las directivas actuales del sistema,&lt;br&gt;no se puede crear una grabación en esta ubicación:&lt;br&gt;&lt;b&gt;%1&lt;/b&gt;&lt;br&gt;Elija otra ubicación de grabación en Opciones</translation>
    </message>
</context>
<context>
    <name>KeyCommands</name>
    <message>
        <source>None</source>
        <translation>Ninguno</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Reproducir</translation>
    </message>
    <message>
        <source>Play/Pause</source>
        <translation>Reproducir/Pausa</translation>
    </message>
    <message>
        <source>Play/Stop</source>
        <translation>Reproducir/Detener</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Detener</translation>
    </message>
    <message>
        <source>Mic</source>
        <translation>Micro</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Conectar</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>Grabar</translation>
    </message>
    <message>
        <source>Mic Volume up</source>
        <translation>Subir volumen del micro</translation>
    </message>
    <message>
        <source>Mic Volume down</source>
        <translation>Bajar volumen del micro</translation>
    </message>
    <message>
        <source>HP Volume up</source>
        <translation>Subir volumen de auriculares</translation>
    </message>
    <message>
        <source>HP Volume down</source>
        <translation>Bajar volumen de auriculares</translation>
    </message>
    <message>
        <source>Play Volume up</source>
        <translation>Subir volumen de reproducción</translation>
    </message>
    <message>
        <source>Play Volume down</source>
        <translation>Bajar volumen de reproducción</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>Anterior</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Siguiente</translation>
    </message>
    <message>
        <source>Recordings list</source>
        <translation>Lista de grabaciones</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Añadir</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Restablecer</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Predeterminado</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>Tecla</translation>
    </message>
    <message>
        <source>Player</source>
        <translation>Reproductor</translation>
    </message>
    <message>
        <source>Editor</source>
        <translation>Editor</translation>
    </message>
    <message>
        <source>Live Window</source>
        <translation>Ventana en directo</translation>
    </message>
    <message>
        <source>Type in key. Combine with Ctrl or Alt.</source>
        <translation>Pulse una tecla. Combínela con Ctrl o Alt.</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Ctrl+</source>
        <translation>Ctrl+</translation>
    </message>
    <message>
        <source>Alt+</source>
        <translation>Alt+</translation>
    </message>
    <message>
        <source>Keypad </source>
        <translation>Teclado numérico </translation>
    </message>
    <message>
        <source>Space-bar</source>
        <translation>Barra espaciadora</translation>
    </message>
    <message>
        <source>Esc</source>
        <translation>Esc</translation>
    </message>
    <message>
        <source>Tab</source>
        <translation>Tab</translation>
    </message>
    <message>
        <source>Return</source>
        <translation>Intro</translation>
    </message>
    <message>
        <source>Enter</source>
        <translation>Intro (teclado)</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>Insert</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supr</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Inicio</translation>
    </message>
    <message>
        <source>End</source>
        <translation>Fin</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Izquierda</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Arriba</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Derecha</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Abajo</translation>
    </message>
    <message>
        <source>Page up</source>
        <translation>Re Pág</translation>
    </message>
    <message>
        <source>Page down</source>
        <translation>Av Pág</translation>
    </message>
    <message>
        <source>Volume down</source>
        <translation>Bajar volumen</translation>
    </message>
    <message>
        <source>Volume up</source>
        <translation>Subir volumen</translation>
    </message>
    <message>
        <source>Media play</source>
        <translation>Multimedia: reproducir</translation>
    </message>
    <message>
        <source>Media stop</source>
        <translation>Multimedia: detener</translation>
    </message>
    <message>
        <source>Media previous</source>
        <translation>Multimedia: anterior</translation>
    </message>
    <message>
        <source>Media next</source>
        <translation>Multimedia: siguiente</translation>
    </message>
    <message>
        <source>Media record</source>
        <translation>Multimedia: grabar</translation>
    </message>
    <message>
        <source>Media pause</source>
        <translation>Multimedia: pausa</translation>
    </message>
</context>
<context>
    <name>Options</name>
    <message>
        <source>Classic</source>
        <translation>Clásico</translation>
    </message>
    <message>
        <source>Grey</source>
        <translation>Gris</translation>
    </message>
    <message>
        <source>Gold</source>
        <translation>Oro</translation>
    </message>
    <message>
        <source>Grey 3D</source>
        <translation>Gris 3D</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Opciones</translation>
    </message>
    <message>
        <source>General</source>
        <translation>General</translation>
    </message>
    <message>
        <source>Display</source>
        <translation>Pantalla</translation>
    </message>
    <message>
        <source>Light Theme</source>
        <translation>Tema claro</translation>
    </message>
    <message>
        <source>Dark Theme</source>
        <translation>Tema oscuro</translation>
    </message>
    <message>
        <source>System</source>
        <translation>Sistema</translation>
    </message>
    <message>
        <source>Large Clock Display</source>
        <translation>Reloj grande</translation>
    </message>
    <message>
        <source>Status light</source>
        <translation>Luz de estado</translation>
    </message>
    <message>
        <source>Audio In</source>
        <translation>Entrada de audio</translation>
    </message>
    <message>
        <source>Microphone Fader  lock</source>
        <translation>Bloquear fader del micrófono</translation>
    </message>
    <message>
        <source>Microphone Fader as Level Control</source>
        <translation>Fader del micrófono como control de nivel</translation>
    </message>
    <message>
        <source>Mic Mute instead of Cue</source>
        <translation>Silenciar micrófono en lugar de escucha previa</translation>
    </message>
    <message>
        <source>Fader control integration</source>
        <translation>Integración de control de fader</translation>
    </message>
    <message>
        <source>Connection</source>
        <translation>Conexión</translation>
    </message>
    <message>
        <source>Button Guard</source>
        <translation>Protección de botones</translation>
    </message>
    <message>
        <source>Auto Connect on Startup</source>
        <translation>Conectar automáticamente al iniciar</translation>
    </message>
    <message>
        <source>Display network jitter meters</source>
        <translation>Mostrar medidores de jitter de red</translation>
    </message>
    <message>
        <source>Connection Lost Alert:</source>
        <translation>Alerta de conexión perdida:</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Desactivado</translation>
    </message>
    <message>
        <source>at 1 second loss</source>
        <translation>con 1 segundo de pérdida</translation>
    </message>
    <message>
        <source>at 2 seconds</source>
        <translation>con 2 segundos</translation>
    </message>
    <message>
        <source>at 3 seconds</source>
        <translation>con 3 segundos</translation>
    </message>
    <message>
        <source>at 4 seconds</source>
        <translation>con 4 segundos</translation>
    </message>
    <message>
        <source>at 5 seconds</source>
        <translation>con 5 segundos</translation>
    </message>
    <message>
        <source>Network interface</source>
        <translation>Interfaz de red</translation>
    </message>
    <message>
        <source>Call forward automatically</source>
        <translation>Desviar llamadas automáticamente</translation>
    </message>
    <message>
        <source>number On</source>
        <translation>Número activar</translation>
    </message>
    <message>
        <source>number Off</source>
        <translation>Número desactivar</translation>
    </message>
    <message>
        <source>Logging level</source>
        <translation>Nivel de registro</translation>
    </message>
    <message>
        <source>Errors</source>
        <translation>Errores</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Todos</translation>
    </message>
    <message>
        <source>Keep days</source>
        <translation>Días a conservar</translation>
    </message>
    <message>
        <source>Log files Base Location :</source>
        <translation>Ubicación base de los archivos de registro:</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Abrir</translation>
    </message>
    <message>
        <source>Config</source>
        <translation>Configuración</translation>
    </message>
    <message>
        <source>User Data:</source>
        <translation>Datos de usuario:</translation>
    </message>
    <message>
        <source>Backup</source>
        <translation>Copia de seguridad</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Restaurar</translation>
    </message>
    <message>
        <source>Language:</source>
        <translation>Idioma:</translation>
    </message>
    <message>
        <source>Check for updates automatically</source>
        <translation>Buscar actualizaciones automáticamente</translation>
    </message>
    <message>
        <source>Default Phonebook:</source>
        <translation>Agenda predeterminada:</translation>
    </message>
    <message>
        <source>URL</source>
        <translation>URL</translation>
    </message>
    <message>
        <source>user</source>
        <translation>usuario</translation>
    </message>
    <message>
        <source>password</source>
        <translation>contraseña</translation>
    </message>
    <message>
        <source>Load now</source>
        <translation>Cargar ahora</translation>
    </message>
    <message>
        <source>Reload at startup</source>
        <translation>Recargar al iniciar</translation>
    </message>
    <message>
        <source>Load Configuration</source>
        <translation>Cargar configuración</translation>
    </message>
    <message>
        <source>Reload remote configuration</source>
        <translation>Recargar configuración remota</translation>
    </message>
    <message>
        <source>Last loaded:</source>
        <translation>Última carga:</translation>
    </message>
    <message>
        <source>Recording</source>
        <translation>Grabación</translation>
    </message>
    <message>
        <source>Recording location:</source>
        <translation>Ubicación de grabación:</translation>
    </message>
    <message>
        <source>Choose...</source>
        <translation>Elegir...</translation>
    </message>
    <message>
        <source>Recording Mode:</source>
        <translation>Modo de grabación:</translation>
    </message>
    <message>
        <source>Recording Channels:</source>
        <translation>Canales de grabación:</translation>
    </message>
    <message>
        <source>as Station</source>
        <translation>como la estación</translation>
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
        <source>Recording Format:</source>
        <translation>Formato de grabación:</translation>
    </message>
    <message>
        <source>16 bit</source>
        <translation>16 bits</translation>
    </message>
    <message>
        <source>24 bit</source>
        <translation>24 bits</translation>
    </message>
    <message>
        <source>Auto Record</source>
        <translation>Grabación automática</translation>
    </message>
    <message>
        <source>Auto load recordings for Playing</source>
        <translation>Cargar grabaciones automáticamente para reproducir</translation>
    </message>
    <message>
        <source>Auto play recordings</source>
        <translation>Reproducir grabaciones automáticamente</translation>
    </message>
    <message>
        <source>Edit Fade Type:</source>
        <translation>Tipo de fundido al editar:</translation>
    </message>
    <message>
        <source>Linear</source>
        <translation>Lineal</translation>
    </message>
    <message>
        <source>Log</source>
        <translation>Logarítmico</translation>
    </message>
    <message>
        <source>dB Log</source>
        <translation>Logarítmico en dB</translation>
    </message>
    <message>
        <source>SIP</source>
        <translation>SIP</translation>
    </message>
    <message>
        <source>Identity</source>
        <translation>Identidad</translation>
    </message>
    <message>
        <source>SIP server</source>
        <translation>Servidor SIP</translation>
    </message>
    <message>
        <source>displayname</source>
        <translation>nombre visible</translation>
    </message>
    <message>
        <source>Use extra identities for incoming calls</source>
        <translation>Usar identidades adicionales para llamadas entrantes</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Nuevo</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>name</source>
        <translation>nombre</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;user&lt;span style=&quot; color:#ff0000;&quot;&gt;*&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;usuario&lt;span style=&quot; color:#ff0000;&quot;&gt;*&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;password&lt;span style=&quot; color:#ff0000;&quot;&gt;*&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;contraseña&lt;span style=&quot; color:#ff0000;&quot;&gt;*&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;SIP server&lt;span style=&quot; color:#ff0000;&quot;&gt;*&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Servidor SIP&lt;span style=&quot; color:#ff0000;&quot;&gt;*&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Dial number input</source>
        <translation>Entrada de número</translation>
    </message>
    <message>
        <source>Use IPV6 when available</source>
        <translation>Usar IPv6 si está disponible</translation>
    </message>
    <message>
        <source>Auto answer</source>
        <translation>Respuesta automática</translation>
    </message>
    <message>
        <source>rtp port</source>
        <translation>puerto RTP</translation>
    </message>
    <message>
        <source>Framing timeout</source>
        <translation>Tiempo límite de trama</translation>
    </message>
    <message>
        <source>1 second</source>
        <translation>1 segundo</translation>
    </message>
    <message>
        <source>2 seconds</source>
        <translation>2 segundos</translation>
    </message>
    <message>
        <source>3 seconds</source>
        <translation>3 segundos</translation>
    </message>
    <message>
        <source>4 seconds</source>
        <translation>4 segundos</translation>
    </message>
    <message>
        <source>5 seconds</source>
        <translation>5 segundos</translation>
    </message>
    <message>
        <source>Presence</source>
        <translation>Presencia</translation>
    </message>
    <message>
        <source>Which stations</source>
        <translation>Qué estaciones</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>Subida</translation>
    </message>
    <message>
        <source>FTP</source>
        <translation>FTP</translation>
    </message>
    <message>
        <source>New Server</source>
        <translation>Nuevo servidor</translation>
    </message>
    <message>
        <source>Remove Server</source>
        <translation>Eliminar servidor</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;URL&lt;span style=&quot; color:#ff0000;&quot;&gt;*&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;URL&lt;span style=&quot; color:#ff0000;&quot;&gt;*&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>directory</source>
        <translation>directorio</translation>
    </message>
    <message>
        <source>reporter</source>
        <translation>reportero</translation>
    </message>
    <message>
        <source>country code</source>
        <translation>código de país</translation>
    </message>
    <message>
        <source>organisation</source>
        <translation>organización</translation>
    </message>
    <message>
        <source>author</source>
        <translation>autor</translation>
    </message>
    <message>
        <source>id</source>
        <translation>id</translation>
    </message>
    <message>
        <source>DIRA archive</source>
        <translation>Archivo DIRA</translation>
    </message>
    <message>
        <source>FT</source>
        <translation>FT</translation>
    </message>
    <message>
        <source>Given name</source>
        <translation>Nombre</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Surname&lt;span style=&quot; color:#ff0000;&quot;&gt;*&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Apellido&lt;span style=&quot; color:#ff0000;&quot;&gt;*&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Telephone&lt;span style=&quot; color:#ff0000;&quot;&gt;*&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Teléfono&lt;span style=&quot; color:#ff0000;&quot;&gt;*&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Story</source>
        <translation>Noticia</translation>
    </message>
    <message>
        <source>Cloud Destination</source>
        <translation>Destino en la nube</translation>
    </message>
    <message>
        <source>FTP Destination</source>
        <translation>Destino FTP</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>UPnP</source>
        <translation>UPnP</translation>
    </message>
    <message>
        <source>Opens the ports on the router</source>
        <translation>Abre los puertos en el router</translation>
    </message>
    <message>
        <source>Instance</source>
        <translation>Instancia</translation>
    </message>
    <message>
        <source>as title</source>
        <translation>como título</translation>
    </message>
    <message>
        <source>as tag</source>
        <translation>como etiqueta</translation>
    </message>
    <message>
        <source>Snap to grid</source>
        <translation>Ajustar a la cuadrícula</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>Probar</translation>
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
        <source>Default</source>
        <translation>Predeterminado</translation>
    </message>
    <message>
        <source>Audio input direct</source>
        <translation>Entrada de audio directa</translation>
    </message>
    <message>
        <source>OUT stream</source>
        <translation>Flujo de SALIDA</translation>
    </message>
    <message>
        <source>IN stream</source>
        <translation>Flujo de ENTRADA</translation>
    </message>
    <message>
        <source>OUT and IN stream Mix</source>
        <translation>Mezcla de flujos de SALIDA y ENTRADA</translation>
    </message>
    <message>
        <source>OUT and IN stream as separate channels</source>
        <translation>Flujos de SALIDA y ENTRADA en canales separados</translation>
    </message>
    <message>
        <source>OUT and IN stream as separate files</source>
        <translation>Flujos de SALIDA y ENTRADA en archivos separados</translation>
    </message>
    <message>
        <source>Last 5 Connected</source>
        <translation>Las últimas 5 conectadas</translation>
    </message>
    <message>
        <source>The rtp port &quot;%1&quot; is not a port number from 1 to 65535.</source>
        <translation>El puerto RTP «%1» no es un número de puerto entre 1 y 65535.</translation>
    </message>
    <message>
        <source>System Locale (%1)</source>
        <translation>Idioma del sistema (%1)</translation>
    </message>
    <message>
        <source>Choose Log files base location for all Instances</source>
        <translation>Elegir la ubicación base de los registros para todas las instancias</translation>
    </message>
    <message>
        <source>Choose location to record to</source>
        <translation>Elegir dónde grabar</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>Cargando...</translation>
    </message>
    <message>
        <source>Choose Cloud Directory</source>
        <translation>Elegir carpeta en la nube</translation>
    </message>
</context>
<context>
    <name>Upload</name>
    <message>
        <source>The server stopped answering during the upload (nothing for %1 s)</source>
        <translation>El servidor dejó de responder durante la subida (nada durante %1 s)</translation>
    </message>
    <message>
        <source>The server stopped answering during the login (nothing for %1 s)</source>
        <translation>El servidor dejó de responder durante el inicio de sesión (nada durante %1 s)</translation>
    </message>
    <message>
        <source>The server stopped answering at the change to directory %1 (nothing for %2 s)</source>
        <translation>El servidor dejó de responder al cambiar al directorio %1 (nada durante %2 s)</translation>
    </message>
    <message>
        <source>The server %1 is no longer in the options</source>
        <translation>El servidor %1 ya no está en las opciones</translation>
    </message>
    <message>
        <source>Sends the whole file to %1</source>
        <translation>Envía el archivo completo a %1</translation>
    </message>
    <message>
        <source>Sends %1 to %2 (%3 s) to %4</source>
        <translation>Envía de %1 a %2 (%3 s) a %4</translation>
    </message>
    <message>
        <source>Dialog</source>
        <translation>Diálogo</translation>
    </message>
    <message>
        <source>file name</source>
        <translation>nombre de archivo</translation>
    </message>
    <message>
        <source>server</source>
        <translation>servidor</translation>
    </message>
    <message>
        <source>codec</source>
        <translation>códec</translation>
    </message>
    <message>
        <source>bitrate</source>
        <translation>tasa de bits</translation>
    </message>
    <message>
        <source>BWF file</source>
        <translation>Archivo BWF</translation>
    </message>
    <message>
        <source>reporter</source>
        <translation>reportero</translation>
    </message>
    <message>
        <source>description</source>
        <translation>descripción</translation>
    </message>
    <message>
        <source>country</source>
        <translation>país</translation>
    </message>
    <message>
        <source>organisation</source>
        <translation>organización</translation>
    </message>
    <message>
        <source>department</source>
        <translation>departamento</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Hecho</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Detener</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Enviar</translation>
    </message>
    <message>
        <source>FTP</source>
        <translation>FTP</translation>
    </message>
    <message>
        <source>The path of the file is too long (256 bytes or more): %1</source>
        <translation>La ruta del archivo es demasiado larga (256 bytes o más): %1</translation>
    </message>
    <message>
        <source>Enter a file name</source>
        <translation>Introduzca un nombre de archivo</translation>
    </message>
    <message>
        <source>The file name must not contain &quot;/&quot;, &quot;\&quot; or &quot;..&quot;</source>
        <translation>El nombre de archivo no debe contener «/», «\» ni «..»</translation>
    </message>
    <message>
        <source>Can not create the file to transfer</source>
        <translation>No se puede crear el archivo a transferir</translation>
    </message>
    <message>
        <source>Nothing to convert</source>
        <translation>Nada que convertir</translation>
    </message>
    <message>
        <source>Creating the file: </source>
        <translation>Creando el archivo: </translation>
    </message>
    <message>
        <source>No valid sample rate</source>
        <translation>Frecuencia de muestreo no válida</translation>
    </message>
    <message>
        <source>A transfer is running</source>
        <translation>Hay una transferencia en curso</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>Detenido</translation>
    </message>
    <message>
        <source>Connecting...</source>
        <translation>Conectando...</translation>
    </message>
    <message>
        <source>Can not connect</source>
        <translation>No se puede conectar</translation>
    </message>
    <message>
        <source>The host key of %1 has changed (now %2); the upload is refused. Remove the old key from %3 only if the server&apos;s key was really replaced.</source>
        <translation>La clave de host de %1 ha cambiado (ahora %2); se rechaza la subida. Elimine la clave antigua de %3 solo si la clave del servidor se ha sustituido realmente.</translation>
    </message>
    <message>
        <source>The server %1 is not known yet. Its host key fingerprint is
%2
Trust this key?</source>
        <translation>El servidor %1 aún no es conocido. La huella de su clave de host es
%2
¿Confiar en esta clave?</translation>
    </message>
    <message>
        <source>The host key of %1 was not accepted</source>
        <translation>No se aceptó la clave de host de %1</translation>
    </message>
    <message>
        <source>Can not log in</source>
        <translation>No se puede iniciar sesión</translation>
    </message>
    <message>
        <source>Can not start SFTP</source>
        <translation>No se puede iniciar SFTP</translation>
    </message>
    <message>
        <source>Can not change to directory </source>
        <translation>No se puede cambiar al directorio </translation>
    </message>
    <message>
        <source>Uploading: </source>
        <translation>Subiendo: </translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Ocultar</translation>
    </message>
    <message>
        <source>Can not start uploading</source>
        <translation>No se puede iniciar la subida</translation>
    </message>
    <message>
        <source>Upload ready: </source>
        <translation>Subida terminada: </translation>
    </message>
    <message>
        <source>FTP cancelled</source>
        <translation>FTP cancelado</translation>
    </message>
    <message>
        <source>FTP error: </source>
        <translation>Error de FTP: </translation>
    </message>
    <message>
        <source>FTP error</source>
        <translation>Error de FTP</translation>
    </message>
    <message>
        <source>Error creating Video Audio part</source>
        <translation>Error al crear la parte de vídeo y audio</translation>
    </message>
    <message>
        <source>FTP error: Cannot create/open the video file</source>
        <translation>Error de FTP: no se puede crear/abrir el archivo de vídeo</translation>
    </message>
</context>
<context>
    <name>archive</name>
    <message>
        <source>Nothing to convert</source>
        <translation>Nada que convertir</translation>
    </message>
    <message>
        <source>Can not create the file to transfer</source>
        <translation>No se puede crear el archivo a transferir</translation>
    </message>
</context>
<context>
    <name>choosevideoio</name>
    <message>
        <source>No camera found</source>
        <translation>No se encontró ninguna cámara</translation>
    </message>
    <message>
        <source>No DeckLink card found</source>
        <translation>No se encontró ninguna tarjeta DeckLink</translation>
    </message>
    <message>
        <source>Choose Video</source>
        <translation>Elegir vídeo</translation>
    </message>
    <message>
        <source>Input Driver</source>
        <translation>Controlador de entrada</translation>
    </message>
    <message>
        <source>video input list</source>
        <translation>lista de entradas de vídeo</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>Resolución</translation>
    </message>
    <message>
        <source>resolution selection</source>
        <translation>selección de resolución</translation>
    </message>
    <message>
        <source>fps</source>
        <translation>fps</translation>
    </message>
    <message>
        <source>framerate selection</source>
        <translation>selección de fotogramas por segundo</translation>
    </message>
    <message>
        <source>If the picture is upside down</source>
        <translation>Si la imagen está al revés</translation>
    </message>
    <message>
        <source>Flip Vertical</source>
        <translation>Voltear verticalmente</translation>
    </message>
    <message>
        <source>Mirror for Front Cameras</source>
        <translation>Espejo para cámaras frontales</translation>
    </message>
    <message>
        <source>Flip Horizontal</source>
        <translation>Voltear horizontalmente</translation>
    </message>
    <message>
        <source>Output Driver</source>
        <translation>Controlador de salida</translation>
    </message>
    <message>
        <source>video output list</source>
        <translation>lista de salidas de vídeo</translation>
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
        <source>Input</source>
        <translation>Entrada</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>Salida</translation>
    </message>
</context>
<context>
    <name>swupdate</name>
    <message>
        <source>Update</source>
        <translation>Actualización</translation>
    </message>
    <message>
        <source>A newer version of Zenu Live is available: 1.1.7
Do you want to quit Zenu Live and download this latest version ?
After downloading you can install Zenu Live over the old one.
Version history:</source>
        <translation>Hay una versión más reciente de Zenu Live disponible: 1.1.7
¿Desea salir de Zenu Live y descargar esta última versión?
Tras la descarga puede instalar Zenu Live sobre la versión anterior.
Historial de versiones:</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Descargar</translation>
    </message>
    <message>
        <source>Skip this version</source>
        <translation>Omitir esta versión</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>A newer version of %1 is available: %2
%3
Version history since your version %4:</source>
        <translation>Hay una versión más reciente de %1 disponible: %2
%3
Historial de versiones desde su versión %4:</translation>
    </message>
    <message>
        <source>A newer version of %1 is available: %2
Version history since your version %3:</source>
        <translation>Hay una versión más reciente de %1 disponible: %2
Historial de versiones desde su versión %3:</translation>
    </message>
</context>
<context>
    <name>uploadAFT</name>
    <message>
        <source>The server address %1 does not begin with https://: the user name and password are sent only over an encrypted connection with a verified certificate</source>
        <translation>La dirección del servidor %1 no empieza por https://: el usuario y la contraseña solo se envían por una conexión cifrada con un certificado verificado</translation>
    </message>
    <message>
        <source>Dialog</source>
        <translation>Diálogo</translation>
    </message>
    <message>
        <source>Titel</source>
        <translation>Título</translation>
    </message>
    <message>
        <source>Rechteinhaber</source>
        <translation>Titular de los derechos</translation>
    </message>
    <message>
        <source>Beitragstyp</source>
        <translation>Tipo de pieza</translation>
    </message>
    <message>
        <source>Kommentar</source>
        <translation>Comentario</translation>
    </message>
    <message>
        <source>Bearbeiter</source>
        <translation>Editor</translation>
    </message>
    <message>
        <source>VSat</source>
        <translation>VSat</translation>
    </message>
    <message>
        <source>Themenkennung</source>
        <translation>Identificador de tema</translation>
    </message>
    <message>
        <source>Quelle</source>
        <translation>Fuente</translation>
    </message>
    <message>
        <source>Informat</source>
        <translation>Formato de entrada</translation>
    </message>
    <message>
        <source>BWF file</source>
        <translation>Archivo BWF</translation>
    </message>
    <message>
        <source>Aufnahmeort</source>
        <translation>Lugar de grabación</translation>
    </message>
    <message>
        <source>Priority</source>
        <translation>Prioridad</translation>
    </message>
    <message>
        <source>Sprache</source>
        <translation>Idioma</translation>
    </message>
    <message>
        <source>Ressort</source>
        <translation>Sección</translation>
    </message>
    <message>
        <source>Verteiler</source>
        <translation>Distribuidor</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Vaciar</translation>
    </message>
    <message>
        <source>Zieltabelle</source>
        <translation>Tabla de destino</translation>
    </message>
    <message>
        <source>File name</source>
        <translation>Nombre de archivo</translation>
    </message>
    <message>
        <source>RA-Zieltabelle</source>
        <translation>Tabla de destino RA</translation>
    </message>
    <message>
        <source>Audiocodec</source>
        <translation>Códec de audio</translation>
    </message>
    <message>
        <source>Bitrate</source>
        <translation>Tasa de bits</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Fill in the details of the server/codec you want to connect to.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Introduzca los datos del servidor/códec al que desea conectarse.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Set the protocol to use.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Defina el protocolo que se usará.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Enviar</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Historial</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Título</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Hora</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Estado</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Hecho</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Detener</translation>
    </message>
    <message>
        <source>The path of the file is too long (256 bytes or more): %1</source>
        <translation>La ruta del archivo es demasiado larga (256 bytes o más): %1</translation>
    </message>
    <message>
        <source>File loaded</source>
        <translation>Archivo cargado</translation>
    </message>
    <message>
        <source>No permission for this table.&lt;br&gt;Please contact support.</source>
        <translation>Sin permiso para esta tabla.&lt;br&gt;Póngase en contacto con el soporte.</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>Detenido</translation>
    </message>
    <message>
        <source>Nothing to convert</source>
        <translation>Nada que convertir</translation>
    </message>
    <message>
        <source>The file name must not be empty nor contain &quot;/&quot;, &quot;\&quot; or &quot;..&quot;</source>
        <translation>El nombre de archivo no puede estar vacío ni contener «/», «\» o «..»</translation>
    </message>
    <message>
        <source>Creating the file: </source>
        <translation>Creando el archivo: </translation>
    </message>
    <message>
        <source>Not logged in: the file was not sent</source>
        <translation>Sesión no iniciada: el archivo no se envió</translation>
    </message>
    <message>
        <source>Connecting</source>
        <translation>Conectando</translation>
    </message>
    <message>
        <source>Uploading</source>
        <translation>Subiendo</translation>
    </message>
    <message>
        <source>Getting history...</source>
        <translation>Obteniendo el historial...</translation>
    </message>
    <message>
        <source>Error at registering upload</source>
        <translation>Error al registrar la subida</translation>
    </message>
    <message>
        <source>Ready !</source>
        <translation>¡Listo!</translation>
    </message>
    <message>
        <source>Error at upload:%1, status:%2</source>
        <translation>Error en la subida: %1, estado: %2</translation>
    </message>
    <message>
        <source>Registering upload</source>
        <translation>Registrando la subida</translation>
    </message>
    <message>
        <source>Can not get transaction ID</source>
        <translation>No se puede obtener el ID de transacción</translation>
    </message>
    <message>
        <source>SSL certificate error:
</source>
        <translation>Error de certificado SSL:
</translation>
    </message>
    <message>
        <source>Can not log in</source>
        <translation>No se puede iniciar sesión</translation>
    </message>
    <message>
        <source>Logged in</source>
        <translation>Sesión iniciada</translation>
    </message>
</context>
<context>
    <name>uploadDIRA</name>
    <message>
        <source>The server address %1 does not begin with https://: the user name and password are sent only over an encrypted connection with a verified certificate</source>
        <translation>La dirección del servidor %1 no empieza por https://: el usuario y la contraseña solo se envían por una conexión cifrada con un certificado verificado</translation>
    </message>
    <message>
        <source>DIRA</source>
        <translation>DIRA</translation>
    </message>
    <message>
        <source>file name</source>
        <translation>nombre de archivo</translation>
    </message>
    <message>
        <source>box</source>
        <translation>caja</translation>
    </message>
    <message>
        <source>title</source>
        <translation>título</translation>
    </message>
    <message>
        <source>description</source>
        <translation>descripción</translation>
    </message>
    <message>
        <source>remarks</source>
        <translation>observaciones</translation>
    </message>
    <message>
        <source>BWF</source>
        <translation>BWF</translation>
    </message>
    <message>
        <source>BWF file</source>
        <translation>Archivo BWF</translation>
    </message>
    <message>
        <source>codec</source>
        <translation>códec</translation>
    </message>
    <message>
        <source>bitrate</source>
        <translation>tasa de bits</translation>
    </message>
    <message>
        <source>destinations</source>
        <translation>destinos</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Enviar</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Historial</translation>
    </message>
    <message>
        <source>Box</source>
        <translation>Caja</translation>
    </message>
    <message>
        <source>Last change</source>
        <translation>Último cambio</translation>
    </message>
    <message>
        <source>Upload status</source>
        <translation>Estado de la subida</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Hecho</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Detener</translation>
    </message>
    <message>
        <source>The path of the file is too long (256 bytes or more): %1</source>
        <translation>La ruta del archivo es demasiado larga (256 bytes o más): %1</translation>
    </message>
    <message>
        <source>No DIRA server address in the options</source>
        <translation>No hay dirección de servidor DIRA en las opciones</translation>
    </message>
    <message>
        <source>Nothing to convert</source>
        <translation>Nada que convertir</translation>
    </message>
    <message>
        <source>The file name must not be empty nor contain &quot;/&quot;, &quot;\&quot; or &quot;..&quot;</source>
        <translation>El nombre de archivo no puede estar vacío ni contener «/», «\» o «..»</translation>
    </message>
    <message>
        <source>Creating the file: </source>
        <translation>Creando el archivo: </translation>
    </message>
    <message>
        <source>Creating box...</source>
        <translation>Creando la caja...</translation>
    </message>
    <message>
        <source>Send file metadata...</source>
        <translation>Enviando los metadatos del archivo...</translation>
    </message>
    <message>
        <source>Connecting</source>
        <translation>Conectando</translation>
    </message>
    <message>
        <source>Uploading</source>
        <translation>Subiendo</translation>
    </message>
    <message>
        <source>Finishing upload...</source>
        <translation>Finalizando la subida...</translation>
    </message>
    <message>
        <source>Getting history...</source>
        <translation>Obteniendo el historial...</translation>
    </message>
    <message>
        <source>Error at upload:%1, status:%2</source>
        <translation>Error en la subida: %1, estado: %2</translation>
    </message>
    <message>
        <source>Error at uploading</source>
        <translation>Error en la subida</translation>
    </message>
    <message>
        <source>Error at finishing box</source>
        <translation>Error al finalizar la caja</translation>
    </message>
    <message>
        <source>Ready !</source>
        <translation>¡Listo!</translation>
    </message>
    <message>
        <source>Error at creating box</source>
        <translation>Error al crear la caja</translation>
    </message>
    <message>
        <source>Error at post file metadata</source>
        <translation>Error al enviar los metadatos del archivo</translation>
    </message>
    <message>
        <source>Error at getting destinations:%1, status:%2</source>
        <translation>Error al obtener los destinos: %1, estado: %2</translation>
    </message>
    <message>
        <source>Error at history:%1, status:%2</source>
        <translation>Error en el historial: %1, estado: %2</translation>
    </message>
</context>
<context>
    <name>QTCamera</name>
    <message>
        <source>Camera not set</source>
        <translation>Cámara no definida</translation>
    </message>
</context>
<context>
    <name>ShowViewFinder</name>
    <message>
        <source>Camera</source>
        <translation>Cámara</translation>
    </message>
</context>
<context>
    <name>ViewFinder</name>
    <message>
        <source>Camera error</source>
        <translation>Error de cámara</translation>
    </message>
</context>
<context>
    <name>x264thread</name>
    <message>
        <source>Queue to large to catchup</source>
        <translation>Cola demasiado larga para recuperar</translation>
    </message>
</context>
</TS>
