/** The bridge the desktop host injects before any page script; absent in a plain browser. */
export interface KelvoraHost {
  listen(evento: string, ouvinte: (payload: unknown) => void): () => void;
  saveDialog(opcoes: {
    defaultPath?: string;
    filters?: { name: string; extensions: string[] }[];
  }): Promise<string | null>;
  openUrl(url: string): Promise<void>;
  invoke(comando: string, args?: Record<string, unknown>): Promise<unknown>;
}

declare global {
  interface Window {
    kelvoraHost?: KelvoraHost;
  }
}

/** Fixed when the page loads. */
export const hostKelvora: KelvoraHost | null = (typeof window !== 'undefined' && window.kelvoraHost) || null;
export const dentroDoHost = hostKelvora !== null;

/** External addresses never load inside the program's window: the default browser, or a new tab. */
export function abrirExterno(url: string): void {
  if (hostKelvora) {
    hostKelvora.openUrl(url).catch(() => {
      // An address the system cannot handle fails silently.
    });
  } else {
    window.open(url, '_blank', 'noopener,noreferrer');
  }
}

/** Click handler for a link to an external address. */
export function aoClicarExterno(url: string) {
  return (evento: { preventDefault(): void }) => {
    evento.preventDefault();
    abrirExterno(url);
  };
}
