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
<context>
    <name>Options</name>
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
</TS>
