/** Settings fixed when the page is built, and the brand constants. */
export const CONFIG = {
  urlBackend: import.meta.env.VITE_BACKEND_URL,
  chavePublica: import.meta.env.VITE_PUBLISHABLE_KEY,
  siteFabricante: import.meta.env.VITE_MAKER_SITE,
  rotuloSiteFabricante: import.meta.env.VITE_MAKER_SITE_LABEL,
} as const;

export const MARCA = {
  produto: 'Kelvora',
  descricao: 'Gestão para sua assistência técnica',
  fabricante: 'Ostrevin',
  credito: 'Um produto Ostrevin',
  slogan: 'Mais controle para seu negócio',
  versao: '0.1.0',
} as const;

/** Local-storage key of the last e-mail that signed in. */
export const CHAVE_ULTIMO_EMAIL = 'ostrevin:ultimo-email';
