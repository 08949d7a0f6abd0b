#include "app/bridge_script.hpp"

namespace kelvora::app {

const char* const kBridgeScript = R"js((() => {
  'use strict';
  const canal = window.webkit.messageHandlers.kelvora;
  const enviar = (metodo, parametros) => canal.postMessage({ metodo, parametros });
  const externos = new Set(['http:', 'https:', 'mailto:', 'tel:']);
  const protocolo = (url) => {
    try { return new URL(url).protocol; } catch { return ''; }
  };
  const ouvintes = new Map();

  const host = Object.freeze({
    listen(evento, ouvinte) {
      if (typeof ouvinte !== 'function') throw new TypeError('ouvinte deve ser uma função');
      const nome = String(evento);
      if (!ouvintes.has(nome)) ouvintes.set(nome, new Set());
      const registro = (payload) => ouvinte(payload);
      ouvintes.get(nome).add(registro);
      return () => { ouvintes.get(nome)?.delete(registro); };
    },
    saveDialog(opcoes) {
      return enviar('saveDialog', JSON.parse(JSON.stringify(opcoes ?? {})));
    },
    openUrl(url) {
      const texto = String(url);
      if (!externos.has(protocolo(texto))) {
        return Promise.reject(new Error('endereço não permitido: só http, https, mailto e tel'));
      }
      return enviar('openUrl', { url: texto }).then(() => undefined);
    },
    invoke(comando, args) {
      return enviar('invoke', { comando: String(comando), args: JSON.parse(JSON.stringify(args ?? {})) });
    },
  });
  Object.defineProperty(window, 'kelvoraHost', { value: host, enumerable: false, configurable: false, writable: false });

  // Host events arrive as answers to one standing request.
  (async () => {
    for (;;) {
      let lote;
      try { lote = await enviar('eventos', {}); } catch { return; }
      for (const { evento, payload } of lote) {
        for (const ouvinte of [...(ouvintes.get(evento) ?? [])]) {
          try { ouvinte(payload); } catch (erro) { setTimeout(() => { throw erro; }); }
        }
      }
    }
  })();

  // Links that ask for a new window (or Ctrl/Shift-click) leave through the system's handler.
  window.addEventListener('click', (e) => {
    if (e.defaultPrevented || e.button !== 0 || e.metaKey || e.altKey) return;
    const a = e.composedPath().find((n) => n instanceof HTMLAnchorElement && n.href);
    if (!a) return;
    if (a.target !== '_blank' && !e.ctrlKey && !e.shiftKey) return;
    if (!externos.has(protocolo(a.href))) return;
    e.preventDefault();
    host.openUrl(a.href).catch(() => {});
  });
})();
)js";

} // namespace kelvora::app
