import { useEffect, useId, useRef, useState } from 'react';
import { formatarTelefone } from '../../core/formatacao';
import { buscarClientes, type ClienteEncontrado } from '../api/clientes';
import { Botao, CampoBusca } from '../kit';

interface Props {
  selecionado: ClienteEncontrado | null;
  onSelecionar: (cliente: ClienteEncontrado) => void;
  onTrocar: () => void;
}

const ESPERA_MS = 250;

/** Finds an existing customer by name or phone; only the newest search's answer counts. */
export function BuscaCliente({ selecionado, onSelecionar, onTrocar }: Props) {
  const [texto, setTexto] = useState('');
  const [resultado, setResultado] = useState<ClienteEncontrado[]>([]);
  const [pendente, setPendente] = useState(false);
  const ultima = useRef(0);
  const idBusca = useId();

  const ativo = !selecionado && texto.trim().length >= 2;

  useEffect(() => {
    if (!ativo) {
      ultima.current += 1;
      setResultado([]);
      setPendente(false);
      return;
    }
    setPendente(true);
    const relogio = window.setTimeout(() => {
      const minha = ++ultima.current;
      buscarClientes(texto)
        .then((linhas) => {
          if (minha === ultima.current) setResultado(linhas);
        })
        .catch(() => {
          if (minha === ultima.current) setResultado([]);
        })
        .finally(() => {
          if (minha === ultima.current) setPendente(false);
        });
    }, ESPERA_MS);
    return () => window.clearTimeout(relogio);
  }, [texto, ativo]);

  if (selecionado) {
    return (
      <div className="flex items-center gap-3 rounded-md border border-borda bg-superficie-alta px-3 py-2">
        <div className="min-w-0 flex-1">
          <p className="font-medium">{selecionado.nome}</p>
          <p className="text-sm text-texto-fraco">{formatarTelefone(selecionado.telefone)} · já é cliente da loja</p>
        </div>
        <Botao
          tamanho="sm"
          onClick={() => {
            setTexto('');
            onTrocar();
          }}
        >
          Trocar
        </Botao>
      </div>
    );
  }

  return (
    <div className="flex flex-col gap-1">
      <label htmlFor={idBusca} className="text-sm font-medium text-texto">
        cliente já cadastrado
      </label>
      <CampoBusca
        id={idBusca}
        placeholder="Buscar por nome ou telefone"
        value={texto}
        onChange={(e) => setTexto(e.target.value)}
        rotuloLimpar="Limpar busca de cliente"
        onLimpar={() => setTexto('')}
      />
      {texto.trim().length >= 2 && (
        <div className="rounded-md border border-borda bg-superficie">
          {resultado.length > 0 ? (
            <ul>
              {resultado.map((c) => (
                <li key={c.id}>
                  <button
                    type="button"
                    onClick={() => onSelecionar(c)}
                    className="flex w-full items-center justify-between gap-2 px-3 py-2 text-left text-sm hover:bg-superficie-hover"
                  >
                    <span className="font-medium">{c.nome}</span>
                    <span className="text-texto-fraco">{formatarTelefone(c.telefone)}</span>
                  </button>
                </li>
              ))}
            </ul>
          ) : (
            <p className="px-3 py-2 text-sm text-texto-fraco">
              {pendente ? 'Procurando…' : 'Ninguém com esse nome; preencha abaixo'}
            </p>
          )}
        </div>
      )}
    </div>
  );
}
