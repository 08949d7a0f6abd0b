import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { Raiz } from './core/Raiz';
import { PRE_CARREGAR, TELAS } from './telas';
import './estilos.css';

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <Raiz telas={TELAS} preCarregar={PRE_CARREGAR} />
  </StrictMode>,
);
